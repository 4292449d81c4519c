#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "markup/Decorations.h"
#include "markup/TColor.h"

namespace tintwright {

// The window's tags, around each letter in `font` markup: the one place their text is written.
inline constexpr std::string_view kFontOpen = "<font color=";
inline constexpr std::string_view kFontClose = "</font>";

// How a letter's own bytes go into a format's markup.
enum class LetterEscape {
  None,         // as they are
  Html,         // & < > " as character references
  Json,         // as a JSON string needs: quote, backslash and control characters
  MiniMessage,  // \ and < behind a backslash, so that no letter opens a tag
  Terminal,     // control characters (but TAB) drawn, never sent: each C0 control and DEL as
                // its Control Picture, each C1 control as U+FFFD
  Discord,      // as Terminal, and a U+200B before any backtick that would be a third in a row,
                // so that no letter closes the code block
};

// How a format's destination shows its letters, which the page's preview copies: on a page of
// the reader's own colour; in a game's chat, on its dark translucent backdrop in a blocky face;
// in a chat app's code block, on its dark grey; on a terminal's black.
enum class Look { Paper, Chat, CodeBlock, Terminal };

// The most bytes a format's pieces take around one letter: what putBefore, putAfter and the
// separator write together, and each of putLineOpen and putLineClose.
inline constexpr std::size_t kMostColourBytes = 256;

// One output format: its name, what it is, and how it writes a line of coloured letters. A
// line with letters is what putLineOpen writes, then for each letter the text its colour puts
// before the letter, the letter (escaped), and the text after it, separator standing between
// two letters, and last what putLineClose writes. A line without letters is emptyLine:
// decorations wrap letters, not nothing. Every list of the formats, --format and the page's
// menu read the table of these.
struct OutputFormat {
  std::string_view name;
  std::string_view description;  // one line of at most 60 characters, as lists show it
  LetterEscape escape = LetterEscape::None;
  Decorations decorations = {};  // those it can show; asking for any other is an error
  std::string_view separator = {};
  std::string_view emptyLine = {};
  // What stands around a letter left without colour (a space, where spaces are left plain).
  std::string_view plainOpen = {};
  std::string_view plainClose = {};
  // Each writes at out and returns the end of what it wrote; none writes nothing. previous is
  // the colour of the last coloured letter before this one on the line, null for none.
  char* (*putLineOpen)(char* out, Decorations decorations) = nullptr;
  char* (*putBefore)(char* out, Components colour, const Components* previous, Decorations decorations) = nullptr;
  char* (*putAfter)(char* out, Components colour, Decorations decorations) = nullptr;
  char* (*putLineClose)(char* out, Decorations decorations) = nullptr;
  // Formats that frame all their lines as one message: a line before the first line of
  // output and one after the last, both left out when there is no line at all.
  std::string_view outputOpen = {};
  std::string_view outputClose = {};
  // The most characters (code points) such a message may hold where it is pasted; 0: no limit.
  std::size_t messageLimit = 0;
  // The colour a reader is shown for a letter's colour, where the format has fewer colours to
  // show than it is given; none: the colour itself.
  Components (*shown)(Components colour) = nullptr;
  // The most UTF-16 units one line may take where it is most often pasted, and that place
  // ("chat"); 0: no such limit.
  std::size_t lineLimit = 0;
  std::string_view lineLimitPlace = {};
  Look look = Look::Paper;
};

// Every format, the default first, in the order every list shows them.
std::span<const OutputFormat> OutputFormats();
inline const OutputFormat& DefaultOutputFormat() { return OutputFormats().front(); }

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

// The code (30-37) of Discord's text colour nearest to c, by the sum of squared channel
// differences, the lower code on a tie.
int NearestDiscordColour(Components c);
// The colour Discord shows for code (30-37).
Components DiscordColour(int code);

}  // namespace tintwright
