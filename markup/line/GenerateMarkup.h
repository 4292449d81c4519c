#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/core/TColor.h"
#include "markup/line/MarkupOptions.h"
#include "markup/line/OutputFormat.h"

namespace tintwright {

// Every fragment is this long plus the bytes of its letter.
inline constexpr std::size_t kFragmentOverhead = kFontOpen.size() + 6 + 1 + kFontClose.size();

struct LetterPaint {
  std::string letter;  // its UTF-8 bytes, unchanged
  Components components;
  TColor previewColor = 0;  // the colour a reader is shown: the format's nearest where it has fewer
  bool coloured = true;     // false for a space left plain, whose colour is then black
  // Highlighted: the colour is the letter's background, and this the text's colour on it (the
  // one of black and white with the higher contrast).
  std::optional<TColor> textColor;
};

struct GeneratedMarkup {
  std::string markup;
  std::vector<LetterPaint> letters;
  // Where each line's letters start in letters: one entry for each line written.
  std::vector<std::size_t> lineStarts;
};

// Turns the first options.maxLetters letters of a UTF-8 text into one line of markup in
// options.format (no line break at its end), coloured by options.gradient as LetterColours
// does, and returns the same colours letter by letter. A format that frames its output as one
// message gives the message: its opening line, the line and its closing line, joined by line
// feeds. Has no side effects and keeps nothing between calls.
GeneratedMarkup GenerateMarkup(std::string_view text, const MarkupOptions& options);

// The markup of several lines, as the tool writes the lines of its standard input: text is cut
// at each line feed (a carriage return before it dropped, a last line without one still a line,
// no line at all in an empty text), each line numbered from 0 and coloured as GenerateMarkup
// colours one (with recolour, a line that holds only a format's frame is left out and not
// counted), and the lines' markup joined by line feeds, inside a format's frame once.
GeneratedMarkup GenerateLines(std::string_view text, const MarkupOptions& options);

// The same markup without a copy of each letter, for callers that keep many: each letter as a
// view (into text, or into a line recoloured, which the result keeps), its colour and the colour
// a reader is shown for it (the format's nearest where it has fewer colours), none for a letter
// left plain, and, highlighted, the colour of its text on that.
struct MarkupLetters {
  std::string markup;
  std::vector<std::string_view> letters;
  std::vector<std::optional<Components>> colours;
  std::vector<std::optional<Components>> shown;
  std::vector<std::optional<Components>> textColours;  // with highlight only
  std::vector<std::size_t> lineStarts;                 // where each line's letters start
  std::deque<std::string> recoloured;                  // the lines recoloured, which letters view
};
// One line (text), or with lines, several, as GenerateMarkup or GenerateLines writes them.
MarkupLetters GenerateMarkupLetters(std::string_view text, const MarkupOptions& options, bool lines = false);

// The window's markup: the first MaxTextLength letters, each in its own font tag, coloured in
// equal steps from startColor to endColor. Letters are not escaped: each is closed at once by
// "</font>". The same as GenerateMarkup with a gradient through the two colours.
GeneratedMarkup GenerateMarkup(std::string_view text, TColor startColor, TColor endColor);

// "<font color=RRGGBB>" + letter + "</font>", digits upper-case.
std::string LetterFragment(std::string_view letter, Components components);
void AppendLetterFragment(std::string& out, std::string_view letter, Components components);

}  // namespace tintwright
