#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "markup/core/TColor.h"

namespace tintwright {

// count colours drawn from seed, pleasant and plainly distinct, the same on every machine and
// build: worked out in integers alone.
// - The draws: SplitMix64 started at seed, each draw the next 64-bit output; a draw below k is
//   the output mod k.
// - Hues: the first draw below 3600 is a start hue h0 in tenths of a degree; the count hues stand
//   evenly round the colour wheel, slot i at h0 + floor(3600 i / count) (mod 3600). Colour j takes
//   slot (j s) mod count, s the least whole number at or above 3 count / 8 that has no common
//   factor with count, so that each colour's hue lies more than a third of the wheel from the
//   one before wherever the count allows it, and no two share a slot.
// - For each colour in turn, two more draws: saturation 70 + a draw below 26 percent, lightness
//   50 (even j) or 62 (odd j) + a draw below 9 percent, so that neighbours differ in lightness too.
// - Each colour from its hue, saturation and lightness as CSS's hsl() gives it, each channel
//   255 times its value rounded to the nearest whole number, halves up.
// Precondition: count >= 1.
std::vector<TColor> RandomColours(std::size_t count, std::uint32_t seed);

// A seed from the clock, for a run that names none.
std::uint32_t ClockSeed();

}  // namespace tintwright
