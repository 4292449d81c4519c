/*
 * Decodes UTF-8 and splits it into letters, reading ill-formed bytes as U+FFFD and going on. The
 * loops over text decode at pos, act, then move on by the decoded length, which is at least 1, so
 * they end. Plain splitting, counting and measuring go through ForEachLetter; splitting with
 * placeholders has its own loop, because a closing sign can join letters already found. The
 * letters returned are views into text, which must outlive them.
 */
#include "markup/core/Letters.h"

#include <utf8proc.h>

#include <algorithm>

namespace tintwright {

bool LetterBoundaries::StartsLetterSlow(char32_t codePoint) {
  // The first code point starts a letter without asking the library, so state_ stays 0, the
  // library's fresh start.
  const bool starts = !started_ || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous_),
                                                                    static_cast<utf8proc_int32_t>(codePoint), &state_);
  started_ = true;
  previous_ = codePoint;
  return starts;
}

namespace {

// The bytes at the start of bytes that could begin a well-formed sequence: its lead and as many
// of the continuation bytes Unicode's table 3-7 allows after it as follow.
std::size_t MaximalSubpart(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  unsigned char low = 0x80, high = 0xBF;  // what the second byte may be
  std::size_t need = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    // A stray continuation byte, or a lead no well-formed sequence has, is taken alone.
    return 1;
  }
  std::size_t length = 1;
  for (; length < need && length < bytes.size(); ++length) {
    const auto next = static_cast<unsigned char>(bytes[length]);
    if (next < low || next > high) break;
    // The narrowed range binds the second byte only. F0 90 41 gives 2, as 41 continues nothing; E0
    // 80 gives 1, as 80 is below A0.
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

}  // namespace

DecodedCodePoint DecodeMultibyteCodePoint(std::string_view bytes) {
  utf8proc_int32_t codePoint = 0;
  const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()),
                                                   static_cast<utf8proc_ssize_t>(bytes.size()), &codePoint);
  // The library reports ill-formed bytes as a negative length, so the distance to move on has to
  // be worked out from the bytes.
  if (length <= 0) return {U'\uFFFD', MaximalSubpart(bytes), false};
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(length), true};
}

std::vector<std::string_view> SplitLetters(std::string_view text, std::size_t maxLetters) {
  std::vector<std::string_view> letters;
  ForEachLetter(text, maxLetters, [&](std::string_view letter) { letters.push_back(letter); });
  return letters;
}

std::vector<std::string_view> SplitLetters(std::string_view text, std::size_t maxLetters, bool placeholders) {
  if (!placeholders || maxLetters == 0) return SplitLetters(text, maxLetters);
  LetterBoundaries boundaries;
  PlaceholderGrouping grouping;
  std::vector<std::size_t> starts;
  // A letter is whole once the next starts and no placeholder open before it can still join it.
  const auto settled = [&] { return starts.size() - std::max<std::size_t>(grouping.Open(), 1); };
  std::size_t pos = 0;
  // The test for empty comes first because settled() would wrap below zero with no letters. For
  // "%ab" and a maxLetters of 1, all three letters are still open and settled() is 0, so reading
  // goes on in case a '%' follows.
  while (pos < text.size() && (starts.empty() || settled() < maxLetters)) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    const bool begins = boundaries.StartsLetter(decoded.codePoint);
    if (const std::size_t joins = grouping.Feed(decoded.codePoint, begins); joins > 0) {
      // In "a%b%" the offsets are 0, 1 and 2 when the last sign arrives. Feed returns 1, the
      // offset of b goes and the sign adds none, which leaves "a" and "%b%".
      starts.resize(starts.size() - joins);
    } else if (begins) {
      starts.push_back(pos);
    }
    pos += decoded.length;
  }
  const std::size_t count = std::min(starts.size(), maxLetters);
  std::vector<std::string_view> letters(count);
  for (std::size_t i = 0; i < count; ++i) {
    // When the loop stops early, starts holds at least one offset beyond the wanted letters, and
    // it marks the end of the last. Only when all of text was read can there be none, and pos is
    // then its end.
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : pos;
    letters[i] = text.substr(starts[i], end - starts[i]);
  }
  return letters;
}

std::size_t CountLetters(std::string_view text, std::size_t stopAt) {
  std::size_t count = 0;
  ForEachLetter(text, stopAt, [&](std::string_view) { ++count; });
  return count;
}

std::size_t LetterPrefixLength(std::string_view text, std::size_t maxLetters) {
  std::size_t length = 0;
  // Letters lie end to end from the start of text, so their sizes add up to the offset at which to
  // cut.
  ForEachLetter(text, maxLetters, [&](std::string_view letter) { length += letter.size(); });
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    if (!decoded.valid) return false;
    pos += decoded.length;
  }
  return true;
}

std::string WithReplacementCharacters(std::string_view text) {
  std::string replaced;
  // Enough for well-formed text; a lone bad byte becomes three, so the string may still grow.
  replaced.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    if (decoded.valid)
      replaced.append(text.substr(pos, decoded.length));
    else
      replaced.append(kReplacementCharacter);
    pos += decoded.length;
  }
  return replaced;
}

namespace {

// Unicode's White_Space property, as PropList.txt lists it (unchanged since Unicode 6.3).
bool IsWhiteSpaceCodePoint(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool IsWhiteSpaceLetter(std::string_view letter) {
  // The loop would not run for an empty letter, which would then pass as white space.
  if (letter.empty()) return false;
  for (std::size_t pos = 0; pos < letter.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(letter.substr(pos));
    if (!decoded.valid || !IsWhiteSpaceCodePoint(decoded.codePoint)) return false;
    pos += decoded.length;
  }
  return true;
}

}  // namespace tintwright
