// The multi-stop colours against a model written here from the two-colour ColorRamp alone:
// it places the stops in floating point and, for each letter on its own, looks up the stops
// around it and runs that pair's ramp from the start.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "markup/ColorRamp.h"
#include "markup/ColourStops.h"
#include "markup/GenerateMarkup.h"

namespace tintwright {
namespace {

Components RampColour(TColor from, TColor to, std::size_t letters, std::size_t index) {
  ColorRamp ramp;
  ramp.Start(from, to, static_cast<int>(letters));
  for (std::size_t i = 0; i < index; ++i) ramp.Advance();
  return ramp.Current();
}

Components ModelColour(const std::vector<TColor>& stops, std::size_t n, std::size_t letter) {
  const std::size_t k = stops.size() - 1;
  std::vector<std::size_t> at;
  for (std::size_t j = 0; j <= k; ++j) {
    at.push_back(static_cast<std::size_t>(std::floor(static_cast<double>(j) * static_cast<double>(n - 1) / k + 0.5)));
  }
  if (letter == 0) return {RedOf(stops[0]), GreenOf(stops[0]), BlueOf(stops[0])};
  for (std::size_t j = k + 1; j-- > 0;) {  // the last stop standing on the letter
    if (at[j] == letter) return {RedOf(stops[j]), GreenOf(stops[j]), BlueOf(stops[j])};
  }
  std::size_t before = 0;
  while (at[before + 1] < letter) ++before;
  return RampColour(stops[before], stops[before + 1], at[before + 1] - at[before] + 1, letter - at[before]);
}

std::string Describe(const std::vector<TColor>& stops, std::size_t n, std::size_t letter) {
  std::string text = std::to_string(n) + " letters, letter " + std::to_string(letter) + ", stops";
  for (TColor stop : stops) text += " " + std::to_string(stop);
  return text;
}

void ExpectModel(const std::vector<TColor>& stops, std::size_t n) {
  const std::vector<Components> colours = LetterColours(stops, n);
  ASSERT_EQ(colours.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    const Components expected = ModelColour(stops, n, i);
    ASSERT_EQ(colours[i], expected) << Describe(stops, n, i) << ": got " << PreviewColor(colours[i]) << ", model "
                                    << PreviewColor(expected);
  }
}

// Every stop count from 2 to 8 against every letter count where stops collide or runs are
// short, then long lines; stops drawn from a fixed seed, with black, white and repeats.
TEST(LetterColours, AgreesWithTheModel) {
  std::mt19937 random(20240518);
  const std::vector<TColor> specials{0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x0D0D0D};
  for (std::size_t stopCount = 2; stopCount <= 8; ++stopCount) {
    for (int draw = 0; draw < 20; ++draw) {
      std::vector<TColor> stops;
      for (std::size_t j = 0; j < stopCount; ++j) {
        stops.push_back(draw % 4 == 0 ? specials[random() % specials.size()] : random() & 0xFFFFFF);
      }
      for (std::size_t n = 1; n <= 3 * stopCount + 2; ++n) ExpectModel(stops, n);
      for (std::size_t n : {50, 99, 101, 1000}) ExpectModel(stops, n);
    }
  }
}

struct StopsCase {
  const char* name;
  std::vector<TColor> stops;
  std::size_t letters;
  std::vector<TColor> expected;  // preview colours, 0x00BBGGRR
};

class StopsTest : public testing::TestWithParam<StopsCase> {};

TEST_P(StopsTest, ColoursEachLetter) {
  const StopsCase& c = GetParam();
  std::vector<TColor> got;
  for (const Components& colour : LetterColours(c.stops, c.letters)) got.push_back(PreviewColor(colour));
  EXPECT_EQ(got, c.expected);
}

constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;

INSTANTIATE_TEST_SUITE_P(
    Stops, StopsTest,
    testing::Values(
        // 255 -> 0 over 3 letters passes 127.5, which goes to the even 128.
        StopsCase{"three_stops_five_letters", {kRed, kGreen, kBlue}, 5, {kRed, 0x008080, kGreen, 0x808000, kBlue}},
        // Stop 1 on round(1.5) = 2: halves go up, so the first run is the longer.
        StopsCase{"half_rounds_up", {kBlack, kWhite, kBlack}, 4, {kBlack, 0x808080, kWhite, kBlack}},
        StopsCase{"one_letter_first_stop", {kRed, kGreen, kBlue}, 1, {kRed}},
        StopsCase{"fewer_letters_ends_kept", {kRed, kGreen, kBlue}, 2, {kRed, kBlue}},
        // Stops on letters 0, 1, 1, 2, 2: each letter takes the last of its stops.
        StopsCase{"fewer_letters_spread", {kRed, kGreen, kBlue, kWhite, kBlack}, 3, {kRed, kBlue, kBlack}},
        StopsCase{"as_many_letters_as_stops_plus_one", {kRed, kGreen, kBlue}, 3, {kRed, kGreen, kBlue}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two stops are the window's ramp and nothing else, in every format's colours.
TEST(LetterColours, TwoStopsAreTheWindowRamp) {
  for (std::size_t n = 1; n <= 50; ++n) {
    ColorRamp ramp;
    ramp.Start(0x123456, 0xFEDCBA, static_cast<int>(n));
    const std::vector<Components> colours = LetterColours(std::vector<TColor>{0x123456, 0xFEDCBA}, n);
    for (std::size_t i = 0; i < n; ++i, ramp.Advance()) ASSERT_EQ(colours[i], ramp.Current()) << n << " " << i;
  }
}

}  // namespace
}  // namespace tintwright
