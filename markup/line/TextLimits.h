#pragma once

#include <cstddef>
#include <string_view>

#include "markup/line/MarkupOptions.h"

namespace tintwright {

// What a text box for the engine may hold: at most maxLetters letters as the engine counts
// them, at most maxBytes bytes of UTF-8, and no letter of more than maxLetterBytes bytes. The
// window's text box and the page's keep to their limits through these functions, and keep to
// one line by the line-break rule below.
struct TextLimits {
  std::size_t maxLetters;
  std::size_t maxBytes;
  std::size_t maxLetterBytes = static_cast<std::size_t>(-1);
};

// The text boxes' bound in bytes of UTF-8, beside their 50 letters: room for 20 two-byte
// combining marks on each of 50 Cyrillic letters, and small enough that OK on the heaviest
// text it lets in stays close to OK on 50 plain letters. The heaviest is one letter with all
// its bytes in accents: laying out a letter's marks grows faster than their number.
inline constexpr std::size_t MaxTextBytes = MaxTextLength * (2 + 20 * 2);
inline constexpr TextLimits kTextBoxLimits{MaxTextLength, MaxTextBytes};

// The page's text box holds a whole line, up to the tool's bound in letters. Its bounds in
// bytes keep the browser's work on the heaviest text it lets in near its work on 100,000 plain
// letters: laying out a letter's marks grows faster than their number, and one letter of a
// few hundred thousand marks brings the page down.
inline constexpr TextLimits kPageTextLimits{MaxLettersLimit, std::size_t{1} << 20, 256};

// Whether the UTF-8 text keeps within limits.
bool FitsLimits(std::string_view text, TextLimits limits);

// How many bytes from the start of inserted can go between before and after with the whole
// still within limits: whole letters only, as many as fit; a letter that does not fit is left
// out with all that follows it. insertedWhole is false when inserted is only the start of
// what goes in, so that its last letter may go on past its end and is not taken.
std::size_t FittingPrefix(std::string_view before, std::string_view inserted, std::string_view after,
                          bool insertedWhole, TextLimits limits);

// Which of limits a text passes first: the letters are looked at before the bytes, so that a
// text box names the bound a reader counts, and a letter's bytes before all the text's.
enum class LimitPassed { None, Letters, LetterBytes, Bytes };
LimitPassed FirstLimitPassed(std::string_view text, TextLimits limits);

// The line breaks that end a text box's one line: LF, VT, FF, CR, NEL, U+2028 and U+2029.
constexpr bool IsLineBreak(char32_t c) { return (c >= U'\n' && c <= U'\r') || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Whether the UTF-8 text holds a line break: it would be more than a text box's one line.
bool HoldsLineBreak(std::string_view text);

// How many UTF-16 units of text come before its first line break (all of them without one).
// Every line break is one UTF-16 unit, so no surrogate pair is ever cut.
std::size_t FirstLineLength(std::u16string_view text);

// The lines of a UTF-16 text read in pieces, as a text box counts those of a paste: each line
// break ends a line, CR LF being one break, and a break at the very end starts no further line.
class LineCounter {
 public:
  void Add(std::u16string_view piece);
  // UTF-16 units before the first line break, or all of them so far when none has come.
  std::size_t FirstLineLength() const { return firstLineLength_; }
  bool SawLineBreak() const { return breaks_ > 0; }
  std::size_t Lines() const { return breaks_ + (lineOpen_ ? 1 : 0); }

 private:
  std::size_t firstLineLength_ = 0;
  std::size_t breaks_ = 0;
  bool lineOpen_ = false;     // the last line has begun and no break has ended it
  bool afterReturn_ = false;  // the last unit was a CR, which a LF may still join
};

}  // namespace tintwright
