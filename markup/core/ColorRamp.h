#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "markup/core/Real6.h"
#include "markup/core/TColor.h"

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
  Components Current() const { return {Rounded(channels_[0]), Rounded(channels_[1]), Rounded(channels_[2])}; }
  // Moves on to the next letter.
  void Advance() {
    for (RampChannel& channel : channels_) channel.current = channel.current + channel.step;
  }

 private:
  struct RampChannel {
    Real6 step;
    Real6 current;
  };
  static std::uint8_t Rounded(const RampChannel& channel) {
    const std::int64_t value = channel.current.RoundToInteger();
    assert(value >= 0 && value <= 255);  // the accumulated value never strays past half a unit
    return static_cast<std::uint8_t>(value);
  }

  std::array<RampChannel, 3> channels_{};  // red, green, blue
};

}  // namespace tintwright
