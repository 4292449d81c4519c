#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/core/TColor.h"
#include "markup/line/Decorations.h"

namespace tintwright {

// The window's tags, around each letter in `font` markup: the one place their text is written.
inline constexpr std::string_view kFontOpen = "<font color=";
inline constexpr std::string_view kFontClose = "</font>";

// The codes a family of formats writes among the letters. --recolour reads every family's back
// out, whatever the format; one of None cannot be read back.
enum class CodeFamily : std::uint8_t {
  None,       // none it can tell from letters: JSON
  Web,        // HTML and BBCode tags
  Terminal,   // SGR sequences
  Minecraft,  // & and section-sign codes, and MiniMessage's tags
};

// How a letter's own bytes go into a format's markup.
enum class LetterEscape {
  None,         // as they are
  Html,         // & < > " as character references, control characters drawn as Terminal's
  Json,         // as a JSON string needs: quote, backslash and control characters
  MiniMessage,  // \ and < behind a backslash, so that no letter opens a tag
  Terminal,     // control characters (but TAB) drawn, never sent: each C0 control and DEL as
                // its Control Picture, each C1 control as U+FFFD
  Discord,      // as Terminal, and a U+200B before any backtick that would be a third in a row,
                // so that no letter closes the code block
};

// How a format's destination shows its letters, which the page's preview copies: on a page of
// the reader's own colour; in a game's chat, on its dark translucent backdrop in a blocky face;
// in a chat app's code block, on its dark grey; on a terminal's black. A MOTD shows as a server
// list shows it, its two lines on the list's dark.
enum class Look { Paper, Chat, CodeBlock, Terminal, Motd };

// The most bytes a format's pieces take around one letter: what putBefore, putAfter and the
// separator write together, and each of putLineOpen and putLineClose.
inline constexpr std::size_t kMostColourBytes = 256;

// A colour a format names by one code character, as Minecraft's codes before 1.16 do.
struct PaletteColour {
  char code;
  Components colour;
};

// How letters are painted besides their colours: the decorations asked for, and whether the
// colour goes behind the letter (a highlighter) rather than into it.
struct Paint {
  Decorations decorations;
  bool highlight = false;
};

// What stands before a letter left without colour (a space, where spaces are left plain).
enum class PlainAfter : std::uint8_t {
  LineStart,  // nothing: it opens the line
  Coloured,   // a coloured letter
  Plain,      // another letter left plain
};

// One output format: its name, what it is, and how it writes a line of coloured letters. A
// line with letters is what putLineOpen writes, then for each letter the text its colour puts
// before the letter, the letter (escaped), and the text after it, separator standing between
// two letters, and last what putLineClose writes. A letter left plain stands between what
// putPlainOpen and putPlainClose write, which keep the line's decorations on under it. A line
// without letters is emptyLine: decorations wrap letters, not nothing. Every list of the
// formats, --format and the page's menu read the table of these.
struct OutputFormat {
  std::string_view name;
  std::string_view description;  // one line of at most 60 characters, as lists show it
  LetterEscape escape = LetterEscape::None;
  Decorations decorations = {};  // those it can show; asking for any other is an error
  std::string_view separator = {};
  std::string_view emptyLine = {};
  // Each writes at out and returns the end of what it wrote; none writes nothing. previous is
  // the colour of the last coloured letter before this one on the line, null for none.
  char* (*putLineOpen)(char* out, Paint paint) = nullptr;
  char* (*putBefore)(char* out, Components colour, const Components* previous, Paint paint) = nullptr;
  char* (*putAfter)(char* out, Components colour, Paint paint) = nullptr;
  char* (*putLineClose)(char* out, Paint paint) = nullptr;
  char* (*putPlainOpen)(char* out, PlainAfter after, Paint paint) = nullptr;
  char* (*putPlainClose)(char* out, Paint paint) = nullptr;
  // Whether it can paint the colours behind the letters (Paint::highlight).
  bool highlights = false;
  // Whether putBefore reads previous: it writes a code only where the colour shown changes, and
  // letters of one colour shown stand together between one putBefore and putAfter.
  bool codesOnChange = false;
  // Formats that frame all their lines as one message: a line before the first line of
  // output and one after the last, both left out when there is no line at all.
  std::string_view outputOpen = {};
  std::string_view outputClose = {};
  // The most characters (code points) such a message may hold where it is pasted; 0: no limit.
  std::size_t messageLimit = 0;
  // The colour a reader is shown for a letter's colour, where the format has fewer colours to
  // show than it is given; none: the colour itself.
  Components (*shown)(Components colour) = nullptr;
  // A format that leaves the colours to its reader: each line is one tag that names the stops
  // around the letters (gradientOpen, then gradientClose), and the reader mixes the colours
  // itself, as GradientTagColours says. It writes no piece around each letter.
  std::string_view gradientOpen = {};
  std::string_view gradientClose = {};
  // Which codes it writes among the letters (see Recolour.h for those --recolour reads).
  CodeFamily family = CodeFamily::None;
  // The most UTF-16 units one line may take where it is most often pasted, and that place
  // ("chat"); 0: no such limit.
  std::size_t lineLimit = 0;
  std::string_view lineLimitPlace = {};
  Look look = Look::Paper;
  // The colours its codes name, where it writes the nearest of them (NearestInPalette) rather
  // than the colour itself; --recolour reads their codes back.
  std::span<const PaletteColour> palette = {};
};

// Every format, the default first, in the order every list shows them.
std::span<const OutputFormat> OutputFormats();
inline const OutputFormat& DefaultOutputFormat() { return OutputFormats().front(); }

// What --format auto stands for in the settings until the tool resolves it from where its
// output goes (AutoFormat.h): a format of no table's, with no writer of its own, which shows the
// decorations and highlights as every terminal format with colours does.
inline constexpr std::string_view kAutoFormatName = "auto";
const OutputFormat& AutoFormat();
bool IsAuto(const OutputFormat& format);

// The format called name, in any case, if any.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);

// Empty when format can show every decoration in asked; otherwise one line that names the
// first one it cannot show and those it can.
std::string UnshownDecorationError(const OutputFormat& format, Decorations asked);

// Where decoration shows: empty in every format, else "not in " or "only in " and the
// shorter list of format names, in table order.
std::string WhereShown(Decoration decoration);

// The index of the colour of the 256-colour terminal palette nearest to c: among the 6x6x6
// cube (16-231) and the grey ramp (232-255), by the sum of squared channel differences, the
// lower index on a tie. The 16 system colours (0-15) are left out: each terminal paints them
// its own way.
std::uint8_t NearestAnsi256(Components c);

// The 16 standard terminal colours (0-7, then their bright forms 8-15) as ansi16 takes them:
// xterm's default values.
std::span<const Components, 16> Ansi16Palette();
// The index (0-15) of the colour of Ansi16Palette nearest to c, by the sum of squared channel
// differences, the lower index on a tie.
std::uint8_t NearestAnsi16(Components c);
// The entry of palette nearest to c, by the sum of squared channel differences as
// NearestAnsi256 takes it, the lower index on a tie. Precondition: palette is not empty.
const PaletteColour& NearestInPalette(std::span<const PaletteColour> palette, Components c);

// The colours a reader of a gradient tag (OutputFormat::gradientOpen) shows for the letters of
// a line tagged with stops, as MiniMessage mixes them: with n the line's code points and N the
// stops, m = (N - 1)/(n - 1) (0 for one code point) and code point i at x = i m, both in double
// precision; its colours are stop lo = floor(x) mod N and hi = ceil(x) mod N, t = (float)x -
// floor(x) in single precision, and each channel is round(a + t (b - a)), the product and the
// sum each in single precision, rounded to nearest with halves up. A letter shows its first
// code point's colour. Precondition: stops is not empty.
std::vector<Components> GradientTagColours(std::span<const TColor> stops, std::span<const std::string_view> letters);

// The code (30-37) of Discord's text colour nearest to c, by the sum of squared channel
// differences, the lower code on a tie.
int NearestDiscordColour(Components c);
// Whether black text (rather than white) on background c has the higher contrast ratio, as
// WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05) of the relative luminances, black on a tie.
bool BlackTextOn(Components background);
// The text colour span writes on a highlighted letter: black or white, by BlackTextOn.
inline Components TextColourOn(Components background) {
  return BlackTextOn(background) ? Components{0, 0, 0} : Components{255, 255, 255};
}
// The colour Discord shows for code (30-37).
Components DiscordColour(int code);

}  // namespace tintwright
