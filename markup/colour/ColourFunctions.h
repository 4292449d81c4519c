#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "markup/core/TColor.h"

namespace tintwright {

// The forms a colour takes, as a refusal names them.
inline constexpr std::string_view kColourForms =
    ": give #RRGGBB, RRGGBB, #RGB, a colour name, or rgb(), hsl(), oklab() or oklch() as CSS writes them";

// A colour written as one of CSS Color 4's functions rgb(), hsl(), oklab() and oklch() (rgba()
// and hsla() their other names), the name in any case and its parenthesis right after it:
// - rgb(R G B) or rgb(R, G, B): numbers from 0 to 255, or percentages (only all of one kind
//   with commas);
// - hsl(H S L) or hsl(H, S%, L%): H in degrees, a number or with "deg"; S and L percentages,
//   or numbers where 100 is 100% (not with commas);
// - oklab(L A B): L from 0 to 1 or a percentage; A and B numbers, or percentages of 0.4;
// - oklch(L C H): L as oklab's, C a number or a percentage of 0.4, H as hsl's.
// Numbers are written as in CSS but for an exponent: "12", "-0.5", ".25", "+3". An alpha after
// '/' (or after a fourth comma) must be opaque, 1 or 100% or more: the markup has no
// transparency to give it. Values out of range are clamped as CSS clamps them when it reads
// them (R, G, B to 0-255, S and C to 0 and up, L of OKLab to 0-1); any number past a million
// counts as a million. The colour is then clipped into sRGB channel by channel and each
// channel rounded to the nearest of 0-255, halves up, as the engine rounds its colours.
// "none" is not taken: a missing value has no meaning once the colour is written out.
struct FunctionColour {
  std::optional<TColor> colour;
  // When refused: what follows the quoted text in its message, in one line: " is not a
  // colour: give " and the forms taken, or what else is wrong.
  std::string complaint;
};
FunctionColour ReadColourFunction(std::string_view text);

}  // namespace tintwright
