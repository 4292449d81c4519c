#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "markup/TColor.h"

namespace tintwright {

// Only the first MaxTextLength letters of a text are ever coloured.
inline constexpr std::size_t MaxTextLength = 50;

// Every fragment is this long plus the bytes of its letter.
inline constexpr std::size_t kFragmentOverhead = 26;

struct LetterPaint {
  std::string letter;  // its UTF-8 bytes, unchanged
  Components components;
  TColor previewColor = 0;
};

struct GeneratedMarkup {
  std::string markup;
  std::vector<LetterPaint> letters;
};

// Turns the first MaxTextLength letters of a UTF-8 text into one line of HTML in which each
// letter stands in its own font tag, coloured in equal steps from startColor to endColor, and
// returns the same colours letter by letter. Letters are not escaped: each is closed at once
// by "</font>". Has no side effects and keeps nothing between calls.
GeneratedMarkup GenerateMarkup(std::string_view text, TColor startColor, TColor endColor);

// "<font color=RRGGBB>" + letter + "</font>", digits upper-case.
std::string LetterFragment(std::string_view letter, Components components);
void AppendLetterFragment(std::string& out, std::string_view letter, Components components);

// red + 256 * green + 65536 * blue.
constexpr TColor PreviewColor(Components c) {
  return TColor{c.red} | (TColor{c.green} << 8) | (TColor{c.blue} << 16);
}

}  // namespace tintwright
