/*
 * Walks the three colour channels from one colour to another. Start sets each channel's value and
 * step; after that Current reads a letter's colour and Advance moves on, so a caller reads before
 * it advances.
 */
#include "markup/ColorRamp.h"

#include <cassert>

namespace tintwright {

void ColorRamp::Start(TColor startColor, TColor endColor, int letterCount) {
  assert(letterCount >= 1);
  const std::array<std::uint8_t, 3> starts{RedOf(startColor), GreenOf(startColor), BlueOf(startColor)};
  const std::array<std::uint8_t, 3> ends{RedOf(endColor), GreenOf(endColor), BlueOf(endColor)};
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    const int difference = int{ends[c]} - int{starts[c]};
    // Letters outnumber the gaps between them by one: 0 to 255 over 4 letters steps by 255 / 3 =
    // 85, giving 0, 85, 170, 255.
    channels_[c].step = letterCount > 1 ? Real6::Quotient(difference, letterCount - 1) : Real6{};
    channels_[c].current = Real6::FromInteger(starts[c]);
  }
}

Components ColorRamp::Current() const {
  std::array<std::uint8_t, 3> rounded{};
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    const std::int64_t value = channels_[c].current.RoundToInteger();
    assert(value >= 0 && value <= 255);  // the accumulated value never strays past half a unit
    rounded[c] = static_cast<std::uint8_t>(value);
  }
  return {rounded[0], rounded[1], rounded[2]};
}

void ColorRamp::Advance() {
  for (RampChannel& channel : channels_) channel.current = channel.current + channel.step;
}

}  // namespace tintwright
