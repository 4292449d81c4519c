#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/colour/ColourStops.h"
#include "markup/line/CustomFormat.h"
#include "markup/line/Decorations.h"
#include "markup/line/LetterPlaces.h"
#include "markup/line/OutputFormat.h"
#include "markup/core/TColor.h"

namespace tintwright {

// Only the first MaxTextLength letters of a text are ever coloured, unless asked otherwise.
inline constexpr std::size_t MaxTextLength = 50;
// The most letters a ramp runs over; past them, letters take the last stop's colour.
inline constexpr std::size_t MaxLettersLimit = 100000;
// As MarkupOptions::maxLetters: every letter of a line, however many.
inline constexpr std::size_t kEveryLetter = std::numeric_limits<std::size_t>::max();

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

struct MarkupOptions {
  Gradient gradient;  // red to blue unless asked otherwise
  OutputFormat format = DefaultOutputFormat();
  Decorations decorations = {};  // only those format.decorations holds; none with custom
  std::optional<CustomFormat> custom = {};  // when given, written in place of format
  // The letters of a line written, the rest dropped: 1 .. MaxLettersLimit, or kEveryLetter.
  std::size_t maxLetters = MaxTextLength;
  // The ramp's length whatever a line's: letter k takes its colour k, letters past it the last
  // stop's. 0: the ramp runs over each line's letters (its first MaxLettersLimit).
  std::size_t width = 0;
  // Letters that are White_Space take no colour and no step of the ramp (where places count
  // columns, they still take theirs).
  bool skipSpaces = false;
  // The ramp's length, its colours run forth and back again and again over every letter of a
  // line: 2 .. MaxLettersLimit, or 0 for none. Places then count display columns.
  std::size_t repeat = 0;
  // With repeat: each line (0 the first) starts this many columns further along the colours.
  std::int64_t shift = 0;
  // Letters (or columns) in a run that shares one colour: 1 .. MaxLettersLimit.
  std::size_t group = 1;
  // The colours paint the letters' background; only in a format that highlights.
  bool highlight = false;
  // Each line loses the codes the format's family writes before it is coloured (Recolour.h).
  bool recolour = false;

  LetterPlacing Placing() const { return {width, repeat, shift, group, skipSpaces}; }
  Paint PaintOf() const { return {decorations, highlight}; }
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
