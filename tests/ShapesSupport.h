#pragma once

// What the tests of a line's shapes and paints share: a format's options over every letter,
// and the colours a line's letters take.

#include <cstdint>
#include <string>
#include <string_view>

#include "markup/colour/WebColour.h"
#include "markup/core/Letters.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {

inline MarkupOptions Options(std::string_view format) {
  MarkupOptions options;
  options.format = *OutputFormatNamed(format);
  options.maxLetters = kEveryLetter;
  return options;
}

// Each letter's colour in json, "-" for a plain one, joined by spaces.
inline std::string ColoursOf(std::string_view text, const MarkupOptions& options, std::uint64_t line = 0) {
  MarkupWriter writer(options);
  std::string colours;
  for (const auto& colour : writer.LetterColoursOf(SplitLetters(text), line)) {
    char hex[7] = "-";
    if (colour) PutHex(hex, *colour)[0] = '\0';
    colours += std::string(colours.empty() ? "" : " ") + hex;
  }
  return colours;
}

}  // namespace tintwright
