#include "markup/core/Letters.h"

#include <utf8proc.h>

#include <algorithm>

namespace tintwright {

bool LetterBoundaries::StartsLetterSlow(char32_t codePoint) {
  const bool starts = !started_ || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous_),
                                                                    static_cast<utf8proc_int32_t>(codePoint), &state_);
  started_ = true;
  previous_ = codePoint;
  return starts;
}

DecodedCodePoint DecodeMultibyteCodePoint(std::string_view bytes) {
  utf8proc_int32_t codePoint = 0;
  const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()),
                                                   static_cast<utf8proc_ssize_t>(bytes.size()), &codePoint);
  if (length <= 0) return {U'\uFFFD', 1, false};
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(length), true};
}

std::vector<std::string_view> SplitLetters(std::string_view text, std::size_t maxLetters) {
  std::vector<std::string_view> letters;
  ForEachLetter(text, maxLetters, [&](std::string_view letter) { letters.push_back(letter); });
  return letters;
}

std::size_t CountLetters(std::string_view text, std::size_t stopAt) {
  std::size_t count = 0;
  ForEachLetter(text, stopAt, [&](std::string_view) { ++count; });
  return count;
}

std::size_t LetterPrefixLength(std::string_view text, std::size_t maxLetters) {
  std::size_t length = 0;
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

namespace {

// Unicode's White_Space property, as PropList.txt lists it (unchanged since Unicode 6.3).
bool IsWhiteSpaceCodePoint(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool IsWhiteSpaceLetter(std::string_view letter) {
  if (letter.empty()) return false;
  for (std::size_t pos = 0; pos < letter.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(letter.substr(pos));
    if (!decoded.valid || !IsWhiteSpaceCodePoint(decoded.codePoint)) return false;
    pos += decoded.length;
  }
  return true;
}

}  // namespace tintwright
