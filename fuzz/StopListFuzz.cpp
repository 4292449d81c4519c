// A stop list as a person types it, read and then laid over a line. Reading never fails
// silently: either an error or stops whose given positions lie in 0-100% and never decrease.
// Laid over the line in any space and hue mode: stops stand on letters in order within the
// line; a letter that is the last stop's of several (the first letter aside) takes its colour;
// letters before the first stop's letter take its colour, after the last stop's the last's.
// Input: byte 0 the space and hue mode, bytes 1-2 the letter count, the rest the stop list.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "markup/ColourStops.h"

namespace {

using namespace tintwright;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "stop list: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const ParsedStops parsed = ParseColourStops(text);
  Check(parsed.error.empty() != parsed.stops.empty(), "either stops or an error");
  std::uint32_t last = 0;
  for (const ColourStop& stop : parsed.stops) {
    if (!stop.position) continue;
    Check(*stop.position <= kWholeLine && *stop.position >= last, "a position out of range or decreasing");
    last = *stop.position;
  }
  if (parsed.stops.size() < 2) return 0;

  Gradient gradient{parsed.stops, static_cast<ColourSpace>(data[0] % 4), static_cast<HueMode>(data[0] / 4 % 4)};
  const std::size_t n = 1 + (data[1] | (std::size_t{data[2]} << 8)) % 1200;
  const std::vector<std::size_t> at = StopLetters(gradient.stops, n);
  const std::vector<Components> colours = LetterColours(gradient, n);
  Check(colours.size() == n, "one colour per letter");
  const std::size_t k = at.size() - 1;
  for (std::size_t j = 0; j <= k; ++j) {
    Check(at[j] < n && (j == 0 || at[j - 1] <= at[j]), "stops out of order or off the line");
    const bool lastOnItsLetter = j == k || at[j + 1] > at[j];
    if (lastOnItsLetter && at[j] > 0) {
      Check(colours[at[j]] == ComponentsOf(gradient.stops[j].colour), "a stop's letter without its colour");
    }
  }
  for (std::size_t i = 0; i < at[0]; ++i) {
    Check(colours[i] == ComponentsOf(gradient.stops[0].colour), "a letter before the first stop");
  }
  for (std::size_t i = at[k] + 1; i < n; ++i) {
    Check(colours[i] == ComponentsOf(gradient.stops[k].colour), "a letter after the last stop");
  }
  return 0;
}
