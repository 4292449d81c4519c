#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "markup/TColor.h"

namespace tintwright {

// Where stop j of stops 0..k stands on a line of letterCount letters: on letter
// round(j (letterCount - 1) / k), halves rounded up. Precondition: k >= 1, j <= k.
std::size_t StopLetter(std::size_t j, std::size_t k, std::size_t letterCount);

// One colour per letter for a line of letterCount letters spread over two or more stops.
// From one stop's letter to the next, the letters are coloured by exactly the two-colour
// ColorRamp over that run; the letter two runs share takes the later run's first colour, which
// is its stop's. With fewer letters than stops, several stops stand on some letters and no
// letter lies between two: the first letter takes the first stop's colour, every other letter
// the colour of the last stop standing on it. Two stops give exactly the window's ramp.
// Precondition: stops.size() >= 2.
std::vector<Components> LetterColours(std::span<const TColor> stops, std::size_t letterCount);

}  // namespace tintwright
