#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markup/line/OutputFormat.h"

namespace tintwright {

// What a format's message passing the most its destination takes is called, in the tool's
// words. Precondition: format.messageLimit != 0.
std::string MessageLimitPassed(const OutputFormat& format);

// Whether a format's lines go where their length is kept to a limit: a game's chat (its lines
// in UTF-16 units) or a chat app's message (in characters), so that lines can be fitted to it.
inline bool KeepsLineLength(const OutputFormat& format) { return format.lineLimit != 0 || format.messageLimit != 0; }

// A line of markup's length as its destination counts it: UTF-16 units where the format's
// lines have a limit of their own (a game's chat counts what is typed or sent so: one unit a
// code point, two past U+FFFF), else characters (code points), as a message's limit counts them.
std::size_t LineLength(std::string_view line, const OutputFormat& format);

// How long markup is as its destination counts it: the page's meter under the Markup box.
struct MeterLine {
  std::string text;
  bool passed = false;  // a limit the destination keeps is passed
};
struct LengthMeasure {
  std::vector<MeterLine> lines;  // characters and bytes first, then the destination's limit if any
  std::string warning;           // where a message passes its limit, the tool's own words
};
// markup as a format writes it: its characters (code points) and bytes of UTF-8; a message's
// characters against its limit (messageLimit); a line's UTF-16 units against the place most
// lines go (lineLimit), by its longest line. Markup that goes elsewhere (unlimited: a custom
// format's, or lines quoted into a configuration file) has no destination's limit.
LengthMeasure MeasureMarkup(std::string_view markup, const OutputFormat& format, bool unlimited);

}  // namespace tintwright
