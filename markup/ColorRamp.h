#pragma once

#include <array>

#include "markup/Real6.h"
#include "markup/TColor.h"

namespace tintwright {

// Spreads a start and an end colour over the letters of a text in equal steps, channel by
// channel: the first letter gets the start colour, each further one the previous letter's
// unrounded value plus one step. Values and steps are kept as 6-byte reals and accumulated by
// repeated addition, never recomputed, so the format's rounding errors carry from letter to
// letter exactly as the program has always coloured text.
// Does not know about letters, markup or windows: the caller asks for one colour per letter.
class ColorRamp {
 public:
  // letterCount >= 1. With one letter the step is never used, so it is left at zero.
  void Start(TColor startColor, TColor endColor, int letterCount);
  // The rounded colour of the letter now being produced (ties to even); does not move.
  Components Current() const;
  // Moves on to the next letter.
  void Advance();

 private:
  struct RampChannel {
    Real6 step;
    Real6 current;
  };
  std::array<RampChannel, 3> channels_{};  // red, green, blue
};

}  // namespace tintwright
