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

// Placeholders kept whole, as the plugins that fill them in find them: %name% and {name}, a
// name 1 to kMostPlaceholderName ASCII letters, digits, '_', ':', '.' or '-'. Each is one letter
// of its own, so that nothing is ever written inside it: the letter that ends in its opening
// sign, each of its name's letters (one byte each) and the letter that starts with its closing
// sign are joined into one.
inline constexpr std::size_t kMostPlaceholderName = 64;

// Finds placeholders in a line's code points, fed one at a time with whether each starts a
// letter, as LetterBoundaries says.
class PlaceholderGrouping {
 public:
  // How many of the letters before this code point's it joins into one with its own: 0, or
  // for the closing sign of a placeholder, its name's letters, which then belong to its opening
  // sign's letter together with this one, which starts none.
  std::size_t Feed(char32_t codePoint, bool startsLetter) {
    if (!startsLetter) {  // an opening sign or a name's letter that does not end its letter
      state_ = State::None;
    } else if (state_ == State::Name && codePoint == closing_) {
      state_ = State::None;
      return names_;
    } else if (state_ != State::None && names_ < kMostPlaceholderName && IsNameByte(codePoint)) {
      state_ = State::Name;
      ++names_;
      return 0;
    } else {
      state_ = State::None;
    }
    if (codePoint == U'%' || codePoint == U'{') {
      state_ = State::Opened;
      closing_ = codePoint == U'%' ? U'%' : U'}';
      names_ = 0;
    }
    return 0;
  }
  // The letters at the end of those fed that a placeholder may still join: its opening sign's
  // and its name's so far; 0 where none is open.
  std::size_t Open() const { return state_ == State::None ? 0 : names_ + 1; }
  // Whether a code point can change what is open: an ASCII one stays none of a placeholder
  // while nothing is open and it opens none.
  bool Idle() const { return state_ == State::None; }
  static bool Opens(char ch) { return ch == '%' || ch == '{'; }

 private:
  static bool IsNameByte(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U':' ||
           c == U'.' || c == U'-';
  }
  enum class State : unsigned char { None, Opened, Name };
  State state_ = State::None;
  char32_t closing_ = 0;
  std::size_t names_ = 0;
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

// The same with each placeholder one letter (PlaceholderGrouping), where placeholders is true.
std::vector<std::string_view> SplitLetters(std::string_view text, std::size_t maxLetters, bool placeholders);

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
