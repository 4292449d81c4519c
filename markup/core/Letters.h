#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tintwright {

// The program's one definition of a letter: a user-perceived character, that is an extended
// grapheme cluster as Unicode defines it ("e" plus a combining accent, a flag, a family emoji
// joined with zero-width joiners are one letter each). Text is UTF-8. The engine, the
// command-line tool and the window's text box all count letters through this file.

// Finds where letters begin in a stream of code points, one code point at a time.
class LetterBoundaries {
 public:
  // True when codePoint begins a new letter, given every code point fed before it.
  bool StartsLetter(char32_t codePoint) {
    // Between two ASCII characters Unicode breaks always but inside CR LF: none of them
    // extends, joins, prepends or pairs. The library's state may be reset after a break.
    if (codePoint < 0x80 && previous_ < 0x80 && started_) {
      const bool starts = !(previous_ == U'\r' && codePoint == U'\n');
      if (starts) state_ = 0;
      previous_ = codePoint;
      return starts;
    }
    return StartsLetterSlow(codePoint);
  }

  // Whether each ASCII code point fed next, other than CR and LF, starts a letter.
  bool AtAsciiBoundary() const { return started_ && previous_ < 0x80 && previous_ != U'\r'; }
  // Takes a run of ASCII code points without CR or LF, each a letter of its own, as StartsLetter
  // would one by one. Precondition: AtAsciiBoundary(); last is the run's last code point.
  void TakeAsciiLetters(char32_t last) {
    state_ = 0;
    previous_ = last;
  }

 private:
  bool StartsLetterSlow(char32_t codePoint);

  std::int32_t state_ = 0;
  char32_t previous_ = 0;
  bool started_ = false;
};

struct DecodedCodePoint {
  char32_t codePoint;
  std::size_t length;  // bytes taken; at least 1
  bool valid;
};

// Decodes the code point at the start of bytes (which must not be empty). An ill-formed
// sequence gives valid = false and the length of its maximal subpart: the longest start of a
// well-formed sequence there, or its first byte where none starts (Unicode's chapter 3). It
// is then read as U+FFFD, so such a subpart is a letter of its own and its bytes are still
// kept unchanged.
DecodedCodePoint DecodeMultibyteCodePoint(std::string_view bytes);
inline DecodedCodePoint DecodeCodePoint(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  return lead < 0x80 ? DecodedCodePoint{lead, 1, true} : DecodeMultibyteCodePoint(bytes);
}

// Calls onLetter(letter) for each of the first maxLetters letters of text, in order.
template <typename OnLetter>
void ForEachLetter(std::string_view text, std::size_t maxLetters, OnLetter onLetter) {
  if (maxLetters == 0) return;
  LetterBoundaries boundaries;
  std::size_t begin = 0;
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    if (boundaries.StartsLetter(decoded.codePoint) && pos != 0) {
      onLetter(text.substr(begin, pos - begin));
      if (++count == maxLetters) return;
      begin = pos;
    }
    pos += decoded.length;
  }
  if (begin < text.size() && count < maxLetters) onLetter(text.substr(begin));
}

// The first maxLetters letters of text, each as the bytes it takes in text.
std::vector<std::string_view> SplitLetters(std::string_view text,
                                           std::size_t maxLetters = std::numeric_limits<std::size_t>::max());

// How many letters text has, counting no further than stopAt.
std::size_t CountLetters(std::string_view text, std::size_t stopAt);

// How many bytes the first maxLetters letters of text take.
std::size_t LetterPrefixLength(std::string_view text, std::size_t maxLetters);

// Whether text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// U+FFFD REPLACEMENT CHARACTER, in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// text with U+FFFD in place of each maximal subpart of an ill-formed sequence, as the Unicode
// Standard recommends and browsers decode.
std::string WithReplacementCharacters(std::string_view text);

// Whether a letter is white space: every code point of it Unicode's White_Space (a space, a
// tab, a no-break space, an ideographic space...). A space with a mark on it is not.
bool IsWhiteSpaceLetter(std::string_view letter);
inline bool IsWhiteSpace(std::string_view letter) {
  if (letter.size() != 1) return IsWhiteSpaceLetter(letter);
  // A letter of one byte is ASCII: white space is a space, or TAB to CR.
  constexpr std::uint64_t kSpaces = std::uint64_t{1} << ' ' | std::uint64_t{0x3E00};
  const auto c = static_cast<unsigned char>(letter.front());
  return c <= ' ' && ((kSpaces >> c) & 1) != 0;
}

}  // namespace tintwright
