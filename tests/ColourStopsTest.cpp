// The multi-stop colours against a model written here from the two-colour ColorRamp alone:
// it places the stops in floating point and, for each letter on its own, looks up the stops
// around it and runs that pair's ramp from the start. Then stops with positions, and the
// stop lists as they are written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "markup/colour/ColourStops.h"
#include "markup/colour/Presets.h"
#include "markup/colour/WebColour.h"
#include "markup/core/ColorRamp.h"
#include "markup/line/GenerateMarkup.h"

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
    for (std::size_t i = 0; i < n; ++i, ramp.Advance()) EXPECT_EQ(colours[i], ramp.Current()) << n << " " << i;
  }
}

std::vector<ColourStop> Stops(std::string_view text) {
  ParsedStops parsed = ParseColourStops(text);
  EXPECT_EQ(parsed.error, "") << text;
  return parsed.stops;
}

struct PlacesCase {
  const char* stops;
  std::size_t letters;
  std::vector<std::size_t> expected;
};

TEST(StopLetters, PlacesStopsExactly) {
  const std::vector<PlacesCase> cases{
      // 70% of a span of 45 is 31.5 exactly, which goes up; in doubles it is just below.
      {"red, lime 70%, blue", 46, {0, 32, 45}},
      // Unplaced stops spread evenly between placed ones; the last defaults to 100%.
      {"red 10%, lime, blue, white 70%, black", 101, {10, 30, 50, 70, 100}},
      {"red, lime, blue, white 100%", 101, {0, 33, 67, 100}},
      // Lime spreads to 12.5%, a half letter of a span of 4, which goes up.
      {"red, lime, blue 25%", 5, {0, 1, 1}},
      {"red 33.33%, blue 66.67%", 4, {1, 2}},
      {"red, lime 12.34%, blue", 100000, {0, 12340, 99999}},
      {"red 0%, blue 0%, lime 100%", 3, {0, 0, 2}},
      {"red 40%, blue 60%", 1, {0, 0}},
  };
  for (const PlacesCase& c : cases) EXPECT_EQ(StopLetters(Stops(c.stops), c.letters), c.expected) << c.stops;
}

// Lists the parser refuses, built by hand: no stop falls off the line.
TEST(StopLetters, TakesBadPositionsAsTheNearestAllowed) {
  const std::vector<ColourStop> stops{{kRed, 5000}, {kBlue, 2000}, {kGreen, {}}, {kWhite, 15000}};
  EXPECT_EQ(StopLetters(stops, 11), (std::vector<std::size_t>{5, 5, 8, 10}));
  EXPECT_EQ(LetterColours(Gradient{stops}, 11).size(), 11u);
  EXPECT_EQ(StopLetters(std::vector<ColourStop>{{kRed, 20000}, {kBlue, {}}}, 3), (std::vector<std::size_t>{2, 2}));
}

// Without positions the stops stand where they always stood.
TEST(StopLetters, SpreadStopsStandWhereTheyAlwaysStood) {
  for (std::size_t k = 1; k <= 9; ++k) {
    const std::vector<ColourStop> stops(k + 1);
    for (std::size_t n = 1; n <= 60; ++n) {
      const std::vector<std::size_t> letters = StopLetters(stops, n);
      for (std::size_t j = 0; j <= k; ++j) EXPECT_EQ(letters[j], StopLetter(j, k, n)) << k << " " << n << " " << j;
    }
  }
}

struct PlacedCase {
  const char* name;
  const char* stops;
  std::size_t letters;
  std::vector<TColor> expected;  // preview colours, 0x00BBGGRR
};

class PlacedStopsTest : public testing::TestWithParam<PlacedCase> {};

TEST_P(PlacedStopsTest, ColoursEachLetter) {
  const PlacedCase& c = GetParam();
  Gradient gradient;
  gradient.stops = Stops(c.stops);
  std::vector<TColor> got;
  for (const Components& colour : LetterColours(gradient, c.letters)) got.push_back(PreviewColor(colour));
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Placed, PlacedStopsTest,
    testing::Values(
        PlacedCase{"before_first_and_after_last", "#F00 25%, #00F 75%", 5, {kRed, kRed, 0x800080, kBlue, kBlue}},
        PlacedCase{"hard_edge_later_wins", "#F00, #F00 50%, #00F 50%, #00F", 5, {kRed, kRed, kBlue, kBlue, kBlue}},
        PlacedCase{"hard_edge_at_the_start", "#F00 0%, #00F 0%, #0F0", 3, {kBlue, 0x808000, kGreen}},
        // Blue only rounds onto the first letter: the line still starts red.
        PlacedCase{"rounded_onto_the_first_letter", "#F00, #00F 10%, #0F0", 3, {kRed, 0x808000, kGreen}},
        PlacedCase{"hard_edge_at_the_end", "#F00, #00F 100%, #0F0 100%", 3, {kRed, 0x800080, kGreen}},
        PlacedCase{"one_letter_before_the_first", "#F00 40%, #00F 60%", 1, {kRed}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
  const char* text;
  std::vector<ColourStop> expected;
};

TEST(ParseColourStops, ReadsColoursNamesAndPositions) {
  const std::vector<ParseCase> cases{
      {"#f00,#0f0 25%,#00f", {{kRed, {}}, {kGreen, 2500}, {kBlue, {}}}},
      {" red , Lime 12.5% ,BLUE\t100%", {{kRed, {}}, {kGreen, 1250}, {kBlue, 10000}}},
      {"RebeccaPurple 0%,hotpink 0.05%", {{0x993366, 0}, {0xB469FF, 5}}},
      {"#000 50%,#fff 50%,FFFFFF 100.00%", {{kBlack, 5000}, {kWhite, 5000}, {kWhite, 10000}}},
      {"#000 .5%", {{kBlack, 50}}},
      // Commas and spaces inside parentheses belong to the colour.
      {"rgb(255, 0, 0),rgb(0 255 0) 25%, hsl(240, 100%, 50%)\t50%,oklab(1 0 0)",
       {{kRed, {}}, {kGreen, 2500}, {kBlue, 5000}, {kWhite, {}}}},
      {"red,rgba(0,255,0,1) 12.5%,  RGB( 0 0 255 / 100% )  ,white 100%",
       {{kRed, {}}, {kGreen, 1250}, {kBlue, {}}, {kWhite, 10000}}},
  };
  for (const ParseCase& c : cases) {
    const ParsedStops parsed = ParseColourStops(c.text);
    EXPECT_EQ(parsed.error, "") << c.text;
    EXPECT_EQ(parsed.stops, c.expected) << c.text;
  }
}

TEST(ParseColourStops, SaysWhatIsWrong) {
  const std::string forms =
      ": give #RRGGBB, RRGGBB, #RGB, a colour name, or rgb(), hsl(), oklab() or oklch() as CSS writes them";
  const std::string percent = "': give a percentage from 0% to 100% with at most two decimals, such as 25%";
  const std::string rgb = ": give rgb(R G B) or rgb(R, G, B), with numbers from 0 to 255 or percentages";
  const std::string functions =
      " is not a colour: give #RRGGBB, RRGGBB, #RGB, a colour name, or rgb(), hsl(), oklab() or oklch() as CSS "
      "writes them";
  const std::vector<std::pair<const char*, std::string>> cases{
      {"#FFF,,#000", "'' is not a colour" + forms},
      {"#GG0000,#000", "'#GG0000' is not a colour" + forms},
      {"red,reddish", "unknown colour name 'reddish'" + forms},
      {"transparent,red", "'transparent' has no colour of its own" + forms},
      {"red,currentColor", "'currentColor' has no colour of its own" + forms},
      {"red 101%,blue", "invalid position '101%' of colour 'red" + percent},
      {"red 100.01%", "invalid position '100.01%' of colour 'red" + percent},
      {"red -5%", "invalid position '-5%' of colour 'red" + percent},
      {"red 5", "invalid position '5' of colour 'red" + percent},
      {"red 5.%", "invalid position '5.%' of colour 'red" + percent},
      {"red 5.125%", "invalid position '5.125%' of colour 'red" + percent},
      {"red 25 %", "invalid position '25 %' of colour 'red" + percent},
      {"red 99999999999%", "invalid position '99999999999%' of colour 'red" + percent},
      {"red 50%,blue 20%",
       "colour stop 'blue 20%' stands before the 50% of a stop ahead of it: positions may not decrease"},
      {"red 50%,blue,lime 20%",
       "colour stop 'lime 20%' stands before the 50% of a stop ahead of it: positions may not decrease"},
      // A colour is refused whole, and an unclosed parenthesis takes the rest of the list.
      {"red,rgb(1,2),blue", "'rgb(1,2)' is not a colour" + rgb},
      {"red,rgb(1 2 3 4) 25%,blue", "'rgb(1 2 3 4)' is not a colour" + rgb},
      {"red, rgb (1 2 3) 25%", "'rgb (1 2 3)'" + functions},
      {"red, rgb(1, 2, blue 50%, white", "'rgb(1, 2, blue 50%, white' has no closing parenthesis" + rgb},
      {"red, rgb(1, 2, (3)), white", "'rgb(1, 2, (3))' is not a colour" + rgb},
      {"red), white", "'red)'" + functions},
      {"rgb(1 2 3) 2 5%", "invalid position '2 5%' of colour 'rgb(1 2 3)" + percent},
      {"rgb(1 2 3) 50%,hsl(0, 0%, 0%) 20%",
       "colour stop 'hsl(0, 0%, 0%) 20%' stands before the 50% of a stop ahead of it: positions may not decrease"},
  };
  for (const auto& [text, error] : cases) {
    const ParsedStops parsed = ParseColourStops(text);
    EXPECT_EQ(parsed.error, error) << text;
    EXPECT_TRUE(parsed.stops.empty()) << text;
  }
}

// Each preset is a list of two or more colours written as --list-presets shows them.
TEST(Presets, AreWellFormedStopLists) {
  ASSERT_GE(Presets().size(), 8u);
  EXPECT_NE(PresetNamed("rainbow"), nullptr);
  EXPECT_EQ(PresetNamed("RainBOW"), PresetNamed("rainbow"));
  for (const std::string_view unknown : {"", "rainbo", "rainbows", "grey_scale"}) {
    EXPECT_EQ(PresetNamed(unknown), nullptr) << unknown;
  }
  for (const Preset& preset : Presets()) {
    EXPECT_EQ(PresetNamed(preset.name), &preset);
    EXPECT_TRUE(std::ranges::none_of(preset.name, [](char ch) { return ch >= 'A' && ch <= 'Z'; })) << preset.name;
    const ParsedStops parsed = ParseColourStops(preset.stops);
    EXPECT_EQ(parsed.error, "") << preset.name;
    EXPECT_GE(parsed.stops.size(), 2u) << preset.name;
    std::string written;
    for (const ColourStop& stop : parsed.stops) {
      char hex[6];
      written.append(written.empty() ? "#" : ",#").append(hex, PutHex(hex, ComponentsOf(stop.colour)));
    }
    EXPECT_EQ(preset.stops, written) << preset.name;
  }
}

}  // namespace
}  // namespace tintwright

namespace tintwright {
namespace {

// The colour a stop put after another takes is the ramp's own halfway to the next, in every
// space and hue mode: the middle letter of three between the two.
TEST(ColourAfterStopTest, IsTheRampsColourHalfwayToTheNextStop) {
  struct Case {
    ColourSpace space;
    HueMode hue;
  };
  const Case cases[] = {{ColourSpace::Srgb, HueMode::Shorter},
                        {ColourSpace::Oklab, HueMode::Shorter},
                        {ColourSpace::Oklch, HueMode::Longer},
                        {ColourSpace::Hsl, HueMode::Increasing}};
  for (const auto& [space, hue] : cases) {
    SCOPED_TRACE(static_cast<int>(space));
    const Gradient gradient{{{clRed, {}}, {0x00FF00, 2500}, {clBlue, {}}}, space, hue};
    for (std::size_t index = 0; index + 1 < gradient.stops.size(); ++index) {
      const Gradient pair{{{gradient.stops[index].colour, {}}, {gradient.stops[index + 1].colour, {}}}, space, hue};
      EXPECT_EQ(ColourAfterStop(gradient, index), PreviewColor(LetterColours(pair, 3)[1])) << index;
    }
    EXPECT_EQ(ColourAfterStop(gradient, 2), clBlue);  // after the end, the end's own
  }
  EXPECT_EQ(ColourAfterStop(Gradient{}, 0), 0x800080);
}

}  // namespace
}  // namespace tintwright
