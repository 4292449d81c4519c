#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "markup/line/OutputFormat.h"

namespace tintwright {

// Coloured text read back to plain text, so that it can be coloured anew. Whatever the format
// it is coloured into, each line loses the codes of every family, since what comes in may have
// been coloured by any program for any destination:
// - SGR sequences: ESC [, then any digits, ';' and ':', then m (any colour in 8, 16, 256 colours
//   or 24 bits, with either separator, and any other attribute). Any other escape stays, to be
//   shown as its picture.
// - Minecraft's codes: & or the section sign followed by #rrggbb, by x and six times itself and
//   a hex digit, or by one of 0-9 a-f k-o r, in any case; in a format with a palette of its
//   own (mc-bedrock), its codes too (g-u).
// - MiniMessage's colour and decoration tags, opening and closing, long and short, with any
//   arguments after a colon (<#rrggbb>, <color:...>, the named colours, <gradient...>,
//   <rainbow...>, <bold> <b>, <italic> <i> <em>, <underlined> <u>, <strikethrough> <st>,
//   <obfuscated> <obf>, <reset>).
// - The tool's HTML and BBCode tags: <font color=...>, <b>, <i>, <u>, <s>, <span style="...">
//   and their closings, [color=...], [b], [i], [u], [s] and theirs, tag names in any case.
// Read besides only where the format itself writes them, since elsewhere they are letters:
// - span: &amp; &lt; &gt; and &quot;, read back as the characters;
// - minimessage and minimessage-gradient: \< and \\, read back as < and \;
// - discord: the lines of its frame, dropped whole, and each U+200B that stands after two
//   backticks and before a third.
// The codes are found in one pass over the line as it stands: text left between two codes is
// never read again, so that a letter the format wrote bare ('<', '&', ESC) between the codes of
// its neighbours is never joined to the letters after it into a code. So every line a format
// writes code by letter reads back as its text, whatever its letters, and one whose letters
// stand side by side (minimessage-gradient; discord, where the colour does not change) does
// wherever its text holds no code (HoldsCodes). A code takes at most kMostCodeBytes bytes, and
// none holds a CR or LF.
//
// A CR just before a line's LF is the line's end, as everywhere, except after a code that
// opens (one that colours or decorates what follows: not a closing tag, &r, <reset>, ESC[m or
// ESC[0m): the tool writes no such code without a letter after it, so the CR is that letter.

inline constexpr std::size_t kMostCodeBytes = 256;

// Whether --recolour can read a format's lines back: it writes codes that can be told from
// letters.
inline bool Recolours(const OutputFormat& format) { return format.family != CodeFamily::None; }

// Whether a line is one of the lines a format frames its output with (discord's ```ansi and
// ```), which --recolour drops whole.
bool IsFrameLine(std::string_view line, const OutputFormat& format);

// Takes the codes out of one line's bytes as they come, in pieces of any size: a code cut by a
// piece's end is held until the next piece shows whether it is one.
class CodeStripper {
 public:
  // Reads the codes of every family, and the escapes of format's own letters.
  explicit CodeStripper(const OutputFormat& format) : CodeStripper(format.escape, format.palette) {}
  explicit CodeStripper(LetterEscape escape, std::span<const PaletteColour> palette = {});

  // Appends to out what is left of bytes (which hold no line feed) once their codes are out;
  // lineEnds: the line ends after them, and what is held is then let out as text.
  void Feed(std::string_view bytes, bool lineEnds, std::string& out);
  // Whether the last thing taken was a code that opens, with nothing after it yet.
  bool Opened() const { return opened_; }
  // Starts afresh, for the next line.
  void Reset() {
    held_.clear();
    recent_[0] = recent_[1] = 0;
    opened_ = false;
  }

 private:
  void Strip(std::string_view bytes, bool lineEnds, std::string& out);

  LetterEscape escape_;
  std::array<bool, 256> starts_{};                // the bytes a code may start with
  std::string held_;                              // the start of what may be a code
  std::string codes_ = "0123456789abcdefklmnor";  // the characters of one-character codes
  char recent_[2] = {0, 0};                       // the last two bytes taken, codes and all
  bool opened_ = false;
};

// One whole line without its codes. carriageReturn: a CR stood between the line and its LF,
// which is kept as its last letter where a code that opens stands before it.
std::string StripCodes(std::string_view line, const OutputFormat& format, bool carriageReturn = false);

// Whether text holds a code of any family, read as a format without escapes reads it, or a
// character reference that would be one if a code stood after its first letter (&amp; &lt;).
bool HoldsCodes(std::string_view text);

// Whether a format writes letters side by side, with no code between two of them that shows
// where one ends: the server's gradient, discord's codes only where the colour changes, and
// plain's none.
inline bool LettersSideBySide(const OutputFormat& format) {
  return format.codesOnChange || !format.gradientOpen.empty() || format.putBefore == nullptr;
}

}  // namespace tintwright
