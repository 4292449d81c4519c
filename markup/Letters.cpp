/*
 * Cuts UTF-8 text into letters as a reader sees them, the grapheme clusters that utf8proc finds.
 * WalkLetters decodes one code point after another and asks LetterBoundaries whether it begins a
 * letter; splitting and measuring are callbacks on that walk.
 */
#include "markup/Letters.h"

#include <utf8proc.h>

namespace tintwright {

bool LetterBoundaries::StartsLetter(char32_t codePoint) {
  // The first code point starts a letter without asking utf8proc. From then on state_ must see the
  // code points in order, so one object serves one text.
  const bool starts = !started_ || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous_),
                                                                     static_cast<utf8proc_int32_t>(codePoint), &state_);
  started_ = true;
  previous_ = codePoint;
  return starts;
}

DecodedCodePoint DecodeCodePoint(std::string_view bytes) {
  utf8proc_int32_t codePoint = 0;
  const utf8proc_ssize_t length =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()),
                       static_cast<utf8proc_ssize_t>(bytes.size()), &codePoint);
  // An error or empty input counts as one byte, so a loop that adds length gets past a bad byte
  // instead of standing still.
  if (length <= 0) return {U'\uFFFD', 1, false};
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(length), true};
}

namespace {

// Calls onLetter(begin) for each letter start, until it returns false; returns the offset
// where the walk stopped (the start of the letter that was refused, or the end).
template <typename OnLetter>
std::size_t WalkLetters(std::string_view text, OnLetter onLetter) {
  LetterBoundaries boundaries;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    if (boundaries.StartsLetter(decoded.codePoint) && !onLetter(pos)) return pos;
    pos += decoded.length;
  }
  return pos;
}

}  // namespace

std::vector<std::string_view> SplitLetters(std::string_view text, std::size_t maxLetters) {
  std::vector<std::string_view> letters;
  std::size_t begin = 0;
  const std::size_t end = WalkLetters(text, [&](std::size_t pos) {
    if (pos != 0) letters.push_back(text.substr(begin, pos - begin));
    begin = pos;
    return letters.size() < maxLetters;
  });
  // The walk reports starts, so the last letter is still open when the text ends and is added
  // here.
  if (end > begin && letters.size() < maxLetters) letters.push_back(text.substr(begin, end - begin));
  return letters;
}

std::size_t LetterPrefixLength(std::string_view text, std::size_t maxLetters) {
  std::size_t count = 0;
  // With maxLetters 2, "abc" is refused at its third start, giving 2, the byte offset of c.
  return WalkLetters(text, [&](std::size_t) { return count++ < maxLetters; });
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    if (!decoded.valid) return false;
    pos += decoded.length;
  }
  return true;
}

}  // namespace tintwright
