#include "markup/frames/Recolourer.h"

#include <algorithm>

namespace tintwright {

bool Recolourer::MayBeFrame(std::string_view held) const {
  for (const std::string_view frame : {format_.outputOpen, format_.outputClose}) {
    if (frame.empty()) continue;
    if (frame.starts_with(held) ||
        (held.size() == frame.size() + 1 && held.starts_with(frame) && held.back() == '\r')) {
      return true;
    }
  }
  return false;
}

void Recolourer::Take(std::string_view bytes, bool lineEnds) {
  stripper_.Feed(bytes, lineEnds, pending_);
  if (lineEnds) stripper_.Reset();
}

void Recolourer::EndLine(bool lineFeed) {
  std::string_view head = head_;
  if (head.ends_with('\r')) head.remove_suffix(1);
  if (atLineStart_ && !head_.empty() && IsFrameLine(head, format_)) {
    head_.clear();  // the frame's line, and its end, are dropped
    return;
  }
  if (atLineStart_ && !head_.empty()) Take(head_, false);
  head_.clear();
  Take({}, true);
  if (lineFeed) pending_ += '\n';
  atLineStart_ = true;
}

std::size_t Recolourer::Feed(std::string_view bytes, bool atEnd) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t newline = std::min(bytes.find('\n', pos), bytes.size());
    std::string_view piece = bytes.substr(pos, newline - pos);
    pos = newline;
    if (atLineStart_ && !format_.outputOpen.empty()) {
      // Held byte by byte for as long as the line may still be the frame's.
      std::size_t held = 0;
      while (held < piece.size() && MayBeFrame(head_ + piece[held])) head_ += piece[held++];
      piece.remove_prefix(held);
      if (!piece.empty()) {
        Take(head_, false);
        head_.clear();
        atLineStart_ = false;
      }
    } else {
      atLineStart_ = false;
    }
    if (!piece.empty()) Take(piece, false);
    if (pos < bytes.size()) {
      EndLine(true);
      ++pos;
    }
  }
  // A last line without a line feed is still a line.
  if (atEnd && (!atLineStart_ || !head_.empty())) EndLine(false);
  const std::size_t used = lines_.Feed(pending_, atEnd);
  pending_.erase(0, used);
  return bytes.size();
}

}  // namespace tintwright
