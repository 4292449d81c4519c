#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "markup/line/OutputFormat.h"

namespace tintwright {

// Coloured text read back to plain text, so that it can be coloured anew: each line loses the
// codes its format's family writes among the letters (OutputFormat::family).
// - Terminal (ansi, ansi256, ansi16, plain, discord): SGR sequences, ESC [ then digits, ';' and ':', then m.
//   Any other escape stays, to be shown as its picture. discord's also: the lines of its frame,
//   dropped whole, and each U+200B that stands after two backticks and before a third.
// - Web (font, span, bbcode): <font color=...>, <b>, <i>, <u>, <s>, <span style="..."> and
//   their closings, [color=...], [b], [i], [u], [s] and theirs, tag names in any case; span's
//   &amp; &lt; &gt; and &quot; read back as the characters.
// - Minecraft (mc-hex, mc-x, mc-section, minimessage, minimessage-gradient): & or the section
//   sign followed by #rrggbb, by x and six times itself and a hex digit, or by one of 0-9 a-f
//   k-o r, in any case; MiniMessage's colour and decoration tags, opening and closing, long and
//   short, with any arguments after a colon (<#rrggbb>, <color:...>, the named colours,
//   <gradient...>, <rainbow...>, <bold> <b>, <italic> <i> <em>, <underlined> <u>,
//   <strikethrough> <st>, <obfuscated> <obf>, <reset>); and in MiniMessage's own formats \< and
//   \\ read back as < and \.
// The codes are found in one pass over the line as it stands: text left between two codes is
// never read again, so that a letter the format wrote bare ('<', '&') is never joined to the
// letters after it into a code. A code takes at most kMostCodeBytes bytes.

inline constexpr std::size_t kMostCodeBytes = 256;

// Whether --recolour can read a format's lines back: its family writes codes it can tell from
// letters.
inline bool Recolours(const OutputFormat& format) { return format.family != CodeFamily::None; }

// Whether a line is one of the lines a format frames its output with (discord's ```ansi and
// ```), which --recolour drops whole.
bool IsFrameLine(std::string_view line, const OutputFormat& format);

// Takes the codes out of one line's bytes as they come, in pieces of any size: a code cut by a
// piece's end is held until the next piece shows whether it is one.
class CodeStripper {
 public:
  explicit CodeStripper(const OutputFormat& format);

  // Appends to out what is left of bytes (which hold no line feed) once their codes are out;
  // lineEnds: the line ends after them, and what is held is then let out as text.
  void Feed(std::string_view bytes, bool lineEnds, std::string& out);
  // Starts afresh, for the next line.
  void Reset() {
    held_.clear();
    recent_[0] = recent_[1] = 0;
  }

 private:
  void Strip(std::string_view bytes, bool lineEnds, std::string& out);

  CodeFamily family_;
  LetterEscape escape_;
  std::array<bool, 256> starts_{};  // the bytes a code may start with
  std::string held_;                // the start of what may be a code
  char recent_[2] = {0, 0};         // the last two bytes taken, codes and all
};

// One whole line without its codes.
std::string StripCodes(std::string_view line, const OutputFormat& format);

}  // namespace tintwright
