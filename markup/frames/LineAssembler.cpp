#include "markup/frames/LineAssembler.h"

#include <algorithm>
#include <utility>

namespace tintwright {

namespace {

// Whether an ill-formed sequence's maximal subpart, length bytes, is the well-formed beginning
// of a code point that runs past the end of bytes.
bool IsCutShort(std::string_view bytes, std::size_t length) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  return lead >= 0xC2 && lead <= 0xF4 && length == bytes.size();
}

}  // namespace

LineAssembler::LineAssembler(std::size_t maxLetters, std::size_t maxHeldBytes, OnLine onLine, bool wholeLines,
                             bool placeholders)
    : maxLetters_(maxLetters),
      maxHeldBytes_(maxHeldBytes),
      onLine_(std::move(onLine)),
      wholeLines_(wholeLines),
      placeholders_(placeholders) {}

bool LineAssembler::Full() const {
  // Letters a placeholder still open may join are handed over together, once it is settled.
  if (!wholeLines_ || grouping_.Open() > 1) return false;
  return inParts_ ? starts_.size() >= kPartLetters || held_.size() >= kPartBytes : starts_.size() >= maxLetters_;
}

std::size_t LineAssembler::Feed(std::string_view bytes, bool atEnd) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] == '\n') {
      pendingCarriageReturn_ = false;  // a CR before the LF belongs to the line's end
      EndLine();
      ++pos;
      continue;
    }
    lineHasBytes_ = true;
    if (Dropping()) {  // nothing more is held: only check the rest
      while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80 && bytes[pos] != '\n') ++pos;
      pendingCarriageReturn_ = false;
      if (pos == bytes.size() || bytes[pos] == '\n') continue;
    } else if (!pendingCarriageReturn_ && boundaries_.AtAsciiBoundary() && grouping_.Idle()) {
      if (const std::size_t run = TakeAsciiLetters(bytes.substr(pos)); run > 0) {
        pos += run;
        continue;
      }
    }
    const DecodedCodePoint decoded = DecodeCodePoint(bytes.substr(pos));
    if (!decoded.valid && !atEnd && IsCutShort(bytes.substr(pos), decoded.length)) return pos;
    if (pendingCarriageReturn_) {
      pendingCarriageReturn_ = false;
      AddCodePoint(U'\r', "\r");
    }
    if (!decoded.valid) {
      // The line is kept, and said to be faulty: each ill-formed subpart becomes U+FFFD.
      notUtf8_ = true;
      AddCodePoint(U'\uFFFD', kReplacementCharacter);
    } else if (decoded.codePoint == U'\r') {
      pendingCarriageReturn_ = true;
    } else {
      AddCodePoint(decoded.codePoint, bytes.substr(pos, decoded.length));
    }
    pos += decoded.length;
  }
  if (atEnd) {
    if (pendingCarriageReturn_) {  // the input's last byte: a letter, the line not refused
      pendingCarriageReturn_ = false;
      AddCodePoint(U'\r', "\r");
    }
    if (lineHasBytes_) EndLine();
  }
  return pos;
}

std::size_t LineAssembler::TakeAsciiLetters(std::string_view bytes) {
  // A placeholder's opening sign is left to AddCodePoint, which finds what it opens.
  const bool placeholders = placeholders_;
  const auto plain = [placeholders](char ch) {
    return static_cast<unsigned char>(ch) < 0x80 && ch != '\n' && ch != '\r' &&
           !(placeholders && PlaceholderGrouping::Opens(ch));
  };
  if (!plain(bytes.front())) return 0;
  if (Full()) HandOver();  // a letter starts here, so every held one is whole
  // Past the first letters the bound is on each letter, which here takes one byte.
  const std::size_t most = inParts_
                               ? std::min({bytes.size(), kPartLetters - starts_.size(), kPartBytes - held_.size()})
                               : std::min({bytes.size(), maxLetters_ - starts_.size(), maxHeldBytes_ - held_.size()});
  std::size_t run = 0;
  while (run < most && plain(bytes[run])) ++run;
  if (run > 0) {
    const std::size_t first = starts_.size();
    starts_.resize(first + run);
    for (std::size_t i = 0; i < run; ++i) starts_[first + i] = held_.size() + i;
    held_.append(bytes.data(), run);
    boundaries_.TakeAsciiLetters(static_cast<unsigned char>(bytes[run - 1]));
  }
  return run;
}

void LineAssembler::AddCodePoint(char32_t codePoint, std::string_view bytes) {
  if (Dropping()) return;  // nothing more of this line is held
  const bool begins = boundaries_.StartsLetter(codePoint);
  if (const std::size_t joins = placeholders_ ? grouping_.Feed(codePoint, begins) : 0; joins > 0) {
    starts_.resize(starts_.size() - joins);  // a placeholder closed: one letter from its opening sign on
  } else if (begins) {
    if (Full()) HandOver();
    starts_.push_back(held_.size());
    if (Dropping()) return;
  }
  // The first letters are bounded together, each letter past them alone. Letters held past the
  // first ones while a placeholder might join them into one count among them once joined.
  const bool past = inParts_ || starts_.size() > maxLetters_;
  const std::size_t bounded = past ? held_.size() - starts_.back() : held_.size();
  if (bounded + bytes.size() > maxHeldBytes_) {
    tooLong_ = true;
    return;
  }
  held_.append(bytes);
}

// The first count letters held, as views into held_.
void LineAssembler::CollectLetters(std::size_t count) {
  letters_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : held_.size();
    letters_[i] = {held_.data() + starts_[i], end - starts_[i]};
  }
}

void LineAssembler::HandOver() {
  AssembledLine part;
  part.number = lineNumber_ + 1;
  part.part = inParts_ ? LinePart::More : LinePart::First;
  const std::size_t count = inParts_ ? starts_.size() : std::min(starts_.size(), maxLetters_);
  CollectLetters(count);
  part.letters = letters_;
  onLine_(part);
  // Letters past the first ones, held while a placeholder might still have joined them, go on
  // in the next part.
  const std::size_t kept = count < starts_.size() ? starts_[count] : held_.size();
  held_.erase(0, kept);
  starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t& start : starts_) start -= kept;
  inParts_ = true;
}

void LineAssembler::EndLine() {
  if (wholeLines_ && !inParts_ && starts_.size() > maxLetters_) HandOver();  // past a placeholder that stayed open
  AssembledLine line;
  line.number = ++lineNumber_;
  line.verdict = tooLong_ ? LineVerdict::TooLong : notUtf8_ ? LineVerdict::NotUtf8 : LineVerdict::Coloured;
  line.part = inParts_ ? LinePart::Last : LinePart::Whole;
  letters_.clear();
  if (line.verdict != LineVerdict::TooLong) {
    CollectLetters(inParts_ ? starts_.size() : std::min(starts_.size(), maxLetters_));
  } else if (inParts_) {
    // What was held before the fault, but the letter too long to hold.
    CollectLetters(starts_.size() - (starts_.empty() ? 0 : 1));
  }
  line.letters = letters_;
  onLine_(line);
  held_.clear();
  starts_.clear();
  boundaries_ = LetterBoundaries{};
  grouping_ = PlaceholderGrouping{};
  inParts_ = notUtf8_ = tooLong_ = lineHasBytes_ = pendingCarriageReturn_ = false;
}

}  // namespace tintwright
