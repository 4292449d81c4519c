/*
 * Sets up the ramp so that letterCount - 1 steps lead from the start colour to the end colour.
 */
#include "markup/core/ColorRamp.h"

#include <cassert>

namespace tintwright {

void ColorRamp::Start(TColor startColor, TColor endColor, int letterCount) {
  assert(letterCount >= 1);
  const std::array<std::uint8_t, 3> starts{RedOf(startColor), GreenOf(startColor), BlueOf(startColor)};
  const std::array<std::uint8_t, 3> ends{RedOf(endColor), GreenOf(endColor), BlueOf(endColor)};
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    const int difference = int{ends[c]} - int{starts[c]};
    // The step is signed: from 200 to 100 over 5 letters it is -100 / 4 = -25.
    channels_[c].step = letterCount > 1 ? Real6::Quotient(difference, letterCount - 1) : Real6{};
    channels_[c].current = Real6::FromInteger(starts[c]);
  }
}

}  // namespace tintwright
