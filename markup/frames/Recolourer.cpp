#include "markup/frames/Recolourer.h"

#include <algorithm>
#include <utility>

namespace tintwright {

bool Recolourer::MayBeFrame(std::string_view held) const {
  const auto prefix = [held](std::string_view frame) { return !frame.empty() && frame.starts_with(held); };
  return prefix(format_.outputOpen) || prefix(format_.outputClose);
}

void Recolourer::LineBytes(std::string_view bytes) {
  if (atLineStart_ && !format_.outputOpen.empty()) {
    // Held byte by byte for as long as the line may still be the frame's.
    std::size_t held = 0;
    while (held < bytes.size() && MayBeFrame(head_ + bytes[held])) head_ += bytes[held++];
    bytes.remove_prefix(held);
    if (bytes.empty()) return;
    stripper_.Feed(head_, false, pending_);
    head_.clear();
  }
  if (!bytes.empty()) atLineStart_ = false;
  stripper_.Feed(bytes, false, pending_);
}

void Recolourer::EndLine(bool carriageReturn) {
  if (atLineStart_ && !head_.empty() && IsFrameLine(head_, format_)) {
    head_.clear();  // the frame's line, and its end, are dropped
    return;
  }
  if (atLineStart_ && !head_.empty()) stripper_.Feed(head_, false, pending_);
  head_.clear();
  stripper_.Feed({}, true, pending_);
  // The tool writes no code that opens without a letter after it: a CR there is that letter.
  if (carriageReturn && stripper_.Opened()) pending_ += '\r';
  stripper_.Reset();
  pending_ += "\r\n";
  atLineStart_ = true;
}

std::size_t Recolourer::Feed(std::string_view bytes, bool atEnd) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t newline = std::min(bytes.find('\n', pos), bytes.size());
    std::string_view piece = bytes.substr(pos, newline - pos);
    const bool lineEnds = newline < bytes.size();
    pos = newline;
    // A CR held from the bytes before is the line's end if the LF comes next, else a letter.
    bool carriageReturn = std::exchange(carriageReturn_, false);
    if (carriageReturn && !piece.empty()) {
      LineBytes("\r");
      carriageReturn = false;
    }
    if (piece.ends_with('\r') && (lineEnds || !atEnd)) {
      piece.remove_suffix(1);
      (lineEnds ? carriageReturn : carriageReturn_) = true;
    }
    LineBytes(piece);
    if (lineEnds) {
      EndLine(carriageReturn);
      ++pos;
    }
  }
  if (atEnd) {
    // A CR that ends the input is a letter, and a last line without a line feed still a line,
    // though its codes leave it nothing.
    if (std::exchange(carriageReturn_, false)) LineBytes("\r");
    if (!atLineStart_ || !head_.empty()) EndLine(false);
  }
  const std::size_t used = lines_.Feed(pending_, atEnd);
  pending_.erase(0, used);
  return bytes.size();
}

}  // namespace tintwright
