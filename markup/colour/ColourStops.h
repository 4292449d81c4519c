#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/colour/ColourSpace.h"
#include "markup/core/TColor.h"

namespace tintwright {

// A stop's place on the line in hundredths of a percent: 0 the first letter, kWholeLine the last.
inline constexpr std::uint32_t kWholeLine = 10000;

struct ColourStop {
  TColor colour = 0;
  std::optional<std::uint32_t> position;  // 0 .. kWholeLine; none: spread as CSS gradients do
  friend bool operator==(const ColourStop&, const ColourStop&) = default;
};

// Everything that decides a letter's colour from its place and the line's letter count.
struct Gradient {
  std::vector<ColourStop> stops{{clRed, {}}, {clBlue, {}}};  // two or more
  ColourSpace space = ColourSpace::Srgb;
  HueMode hue = HueMode::Shorter;
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

// The letter each stop stands on in a line of letterCount letters (at least one). A stop
// without a position is spread as in CSS gradients: the first at 0%, the last at 100%, the
// others evenly between their nearest neighbours with positions. Stop j at p stands on letter
// round(p (letterCount - 1)), halves rounded up, worked out exactly in integers. A position
// below one before it, or past 100%, counts as the nearest it may be, as in CSS.
// Precondition: stops is not empty.
std::vector<std::size_t> StopLetters(std::span<const ColourStop> stops, std::size_t letterCount);

// One colour per letter for a line of letterCount letters. Between two stops' letters, the
// letters are a ColourRun in the gradient's space. Where several stops stand on one letter the
// later stop's colour wins it, except that the first letter keeps the first stop's colour
// unless a later stop has the very same position (a hard edge); letters before the first
// stop's letter take its colour, letters after the last stop's letter the last stop's.
// In sRGB with no positions given, two stops give exactly the window's ramp.
// Precondition: gradient.stops.size() >= 2.
std::vector<Components> LetterColours(const Gradient& gradient, std::size_t letterCount);
// The same for stops without positions, in sRGB.
std::vector<Components> LetterColours(std::span<const TColor> stops, std::size_t letterCount);

// The colour gradient's ramp has halfway between stop index and the next, in its space and hue
// mode, so that a stop put there in that colour leaves the colours as they were; after the
// last stop, the last stop's colour. Precondition: index < gradient.stops.size().
TColor ColourAfterStop(const Gradient& gradient, std::size_t index);

// The gradient in sRGB through colours spread evenly, as the window's two colours are.
Gradient GradientThrough(std::span<const TColor> colours);

// Where stop j of stops 0..k without positions stands: on letter round(j (letterCount - 1) / k),
// halves rounded up. Precondition: k >= 1, j <= k.
std::size_t StopLetter(std::size_t j, std::size_t k, std::size_t letterCount);

// Reads a list of colour stops written as "COLOUR[ POSITION],COLOUR[ POSITION],...": each
// COLOUR as ParseColour takes it, each POSITION a percentage from 0% to 100% with at most two
// decimals ("25%", "12.5%"), spaces allowed around each stop. Commas and spaces inside
// parentheses are the colour's ("rgb(255, 0, 0) 25%"); an unclosed parenthesis takes the rest
// of the list into its stop. One stop or more; given positions may not decrease. error is
// empty on success and otherwise says in one line what is wrong, naming the whole colour or
// stop as written.
struct ParsedStops {
  std::vector<ColourStop> stops;
  std::string error;
};
ParsedStops ParseColourStops(std::string_view text);

// Stops written as ParseColourStops reads them back: "#RRGGBB" each, then " P%" for a stop with
// a position, P with at most two decimals; commas between them.
std::string StopsText(std::span<const ColourStop> stops);

}  // namespace tintwright
