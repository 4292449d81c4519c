/*
 * Places gradient stops on letters, then colours a line stop by stop when letters are scarce, or
 * else run by run through ColorRamp.
 */
#include "markup/ColourStops.h"

#include <cassert>

#include "markup/ColorRamp.h"

namespace tintwright {

std::size_t StopLetter(std::size_t j, std::size_t k, std::size_t letterCount) {
  assert(k >= 1 && j <= k && letterCount >= 1);
  // Adding k, half the divisor, rounds halves up: stop 1 of k = 2 on 4 letters is (6 + 2) / 4 = 2,
  // from 1.5.
  return (2 * j * (letterCount - 1) + k) / (2 * k);
}

std::vector<Components> LetterColours(std::span<const TColor> stops, std::size_t letterCount) {
  assert(stops.size() >= 2);
  std::vector<Components> colours(letterCount);
  if (letterCount == 0) return colours;
  const std::size_t k = stops.size() - 1;
  if (letterCount <= k) {
    for (std::size_t j = 1; j <= k; ++j) colours[StopLetter(j, k, letterCount)] = ComponentsOf(stops[j]);
    // Written last because later stops may have landed on letter 0 too.
    colours[0] = ComponentsOf(stops[0]);
    return colours;
  }
  // Every run now spans two letters or more, so each stop has a letter of its own.
  std::size_t first = 0;
  for (std::size_t j = 1; j <= k; ++j) {
    const std::size_t last = StopLetter(j, k, letterCount);
    ColorRamp ramp;
    ramp.Start(stops[j - 1], stops[j], static_cast<int>(last - first + 1));
    for (std::size_t i = first; i <= last; ++i) {
      colours[i] = ramp.Current();
      ramp.Advance();
    }
    first = last;
  }
  return colours;
}

}  // namespace tintwright
