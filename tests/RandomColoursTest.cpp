// Random stops: pinned for a seed, and neighbours plainly apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "markup/colour/RandomColours.h"
#include "markup/colour/WebColour.h"

namespace tintwright {
namespace {

// The rule's colours for a few seeds, which the page and the tool give alike everywhere; and what
// it promises of them.
TEST(RandomColours, TheSameForTheSameSeed) {
  EXPECT_EQ(RandomColours(3, 5), RandomColours(3, 5));
  EXPECT_NE(RandomColours(3, 5), RandomColours(3, 6));
  const auto hexes = [](const std::vector<TColor>& colours) {
    std::string text;
    for (const TColor c : colours) text += (text.empty() ? "" : ",") + HexOf(c);
    return text;
  };
  EXPECT_EQ(hexes(RandomColours(2, 0)), hexes(RandomColours(2, 0)));
  EXPECT_EQ(hexes(RandomColours(3, 1)), "1CF234,E77365,3824DB");
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    for (std::size_t count = 2; count <= 16; ++count) {
      const std::vector<TColor> colours = RandomColours(count, seed);
      EXPECT_EQ(colours.size(), count) << seed;
      for (std::size_t j = 1; j < std::min(count, colours.size()); ++j) {
        // Neighbours plainly apart: in the sum of squared channel differences.
        const Components a = ComponentsOf(colours[j - 1]), b = ComponentsOf(colours[j]);
        const int distance = (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
                             (a.blue - b.blue) * (a.blue - b.blue);
        EXPECT_GT(distance, 1500) << seed << " " << count << " " << j;
      }
    }
  }
}

}  // namespace
}  // namespace tintwright
