#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "markup/TColor.h"

namespace tintwright {

// How a letter's own bytes go into a format's markup.
enum class LetterEscape {
  None,  // as they are
  Html,  // & < > " as character references
  Json,  // as a JSON string needs: quote, backslash and control characters
};

// The most bytes a format's putBefore or putAfter writes for one letter.
inline constexpr std::size_t kMostColourBytes = 256;

// One output format: its name, what it is, and how it writes a line of coloured letters. A
// line with letters is lineOpen, then for each letter the text its colour puts before the
// letter, the letter (escaped), and the text after it, separator standing between two letters,
// and last lineClose. A line without letters is emptyLine. Every list of the formats, --format
// and the page's menu read the table of these.
struct OutputFormat {
  std::string_view name;
  std::string_view description;  // one line, about 60 characters, as lists show it
  LetterEscape escape = LetterEscape::None;
  std::string_view lineOpen = {};
  std::string_view separator = {};
  std::string_view lineClose = {};
  std::string_view emptyLine = {};
  // Each writes at out and returns the end of what it wrote; none writes nothing.
  char* (*putBefore)(char* out, Components colour) = nullptr;
  char* (*putAfter)(char* out, Components colour) = nullptr;
};

// Every format, the default first, in the order every list shows them.
std::span<const OutputFormat> OutputFormats();
inline const OutputFormat& DefaultOutputFormat() { return OutputFormats().front(); }

// The format called name exactly, if any.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);

// The index of the colour of the 256-colour terminal palette nearest to c: among the 6x6x6
// cube (16-231) and the grey ramp (232-255), by the sum of squared channel differences, the
// lower index on a tie. The 16 system colours (0-15) are left out: each terminal paints them
// its own way.
std::uint8_t NearestAnsi256(Components c);

}  // namespace tintwright
