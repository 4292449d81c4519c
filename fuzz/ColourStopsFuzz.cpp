// Colour stops over any number of letters: the first letter has the first stop's colour, the
// last the last stop's from k + 1 letters on, every letter between two stops lies between
// their colours channel by channel (with fewer letters, every letter is one of the stops), and
// no assertion fires. (How each format writes such lines is the formats target's.)
// Input: byte 0 the stop count, three bytes per stop, two for the letter count; what follows
// is left unread.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "markup/colour/ColourStops.h"

namespace {

using namespace tintwright;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "colour stops: %s\n", what);
    std::abort();
  }
}

bool Between(std::uint8_t value, std::uint8_t a, std::uint8_t b) {
  return std::min(a, b) <= value && value <= std::max(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t stopCount = 2 + data[0] % 7;
  if (size < 1 + 3 * stopCount + 2) return 0;
  std::vector<TColor> stops;
  for (std::size_t j = 0; j < stopCount; ++j) {
    const std::uint8_t* c = data + 1 + 3 * j;
    stops.push_back(PreviewColor({c[0], c[1], c[2]}));
  }
  const std::uint8_t* rest = data + 1 + 3 * stopCount;
  const std::size_t n = 1 + (rest[0] | (std::size_t{rest[1]} << 8)) % 1200;
  const std::size_t k = stopCount - 1;

  const std::vector<Components> colours = LetterColours(stops, n);
  Check(colours.size() == n, "one colour per letter");
  Check(colours[0] == ComponentsOf(stops[0]), "the first letter has the first stop's colour");
  if (n >= k + 1) {
    Check(colours[n - 1] == ComponentsOf(stops[k]), "the last letter has the last stop's colour");
    for (std::size_t j = 1; j <= k; ++j) {
      const Components a = ComponentsOf(stops[j - 1]), b = ComponentsOf(stops[j]);
      for (std::size_t i = StopLetter(j - 1, k, n); i <= StopLetter(j, k, n); ++i) {
        const Components c = colours[i];
        Check(Between(c.red, a.red, b.red) && Between(c.green, a.green, b.green) && Between(c.blue, a.blue, b.blue),
              "a letter strays outside its two stops");
      }
    }
  } else {
    for (const Components& c : colours) {
      Check(std::any_of(stops.begin(), stops.end(), [&](TColor stop) { return ComponentsOf(stop) == c; }),
            "with fewer letters, every letter is a stop");
    }
  }

  return 0;
}
