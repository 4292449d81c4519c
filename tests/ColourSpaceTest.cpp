// The colour spaces: their conversions against published values and back again, and the runs
// between two stops (hue modes, grey ends, exact ends). The letter-by-letter comparison with
// an independent library lives in tests/reference.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "markup/colour/ColourConversion.h"
#include "markup/colour/ColourFunctions.h"
#include "markup/colour/ColourSpace.h"
#include "markup/colour/ColourStops.h"
#include "markup/line/GenerateMarkup.h"

namespace tintwright {
namespace {

constexpr ColourSpace kSpaces[] = {ColourSpace::Srgb, ColourSpace::Oklab, ColourSpace::Oklch, ColourSpace::Hsl};
constexpr HueMode kModes[] = {HueMode::Shorter, HueMode::Longer, HueMode::Increasing, HueMode::Decreasing};

// Red first, as the web writes it.
constexpr TColor Rgb(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

struct KnownCoords {
  std::uint32_t rgb;
  Coords expected;
};

// OKLCh of the sRGB primaries and white as CSS Color 4 and the OKLab article give them; HSL of
// colours CSS names by their HSL.
TEST(ColourConversion, MatchesPublishedValues) {
  const std::vector<KnownCoords> oklch{
      {0xFF0000, {0.62796, 0.25768, 29.2339}},
      {0x00FF00, {0.86644, 0.29483, 142.4953}},
      {0x0000FF, {0.45201, 0.31321, 264.052}},
  };
  for (const KnownCoords& c : oklch) {
    const Coords got = OklchFromOklab(OklabFromSrgb(SrgbOf(Rgb(c.rgb))));
    EXPECT_NEAR(got[0], c.expected[0], 1e-3) << std::hex << c.rgb;
    EXPECT_NEAR(got[1], c.expected[1], 1e-3) << std::hex << c.rgb;
    EXPECT_NEAR(got[2], c.expected[2], 0.1) << std::hex << c.rgb;
  }
  const Coords white = OklabFromSrgb({1, 1, 1});
  EXPECT_NEAR(white[0], 1, 1e-6);
  EXPECT_NEAR(white[1], 0, 1e-6);
  EXPECT_NEAR(white[2], 0, 1e-6);

  const std::vector<KnownCoords> hsl{
      {0x663399, {270, 0.5, 0.4}},                                   // rebeccapurple
      {0xFF0000, {0, 1, 0.5}},                                       // red
      {0x008000, {120, 1, 128 / 510.0}}, {0xFF00FF, {300, 1, 0.5}},  // fuchsia: the hue wraps below 360
      {0x808080, {0, 0, 128 / 255.0}},
  };
  for (const KnownCoords& c : hsl) {
    const Coords got = HslFromSrgb(SrgbOf(Rgb(c.rgb)));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << std::hex << c.rgb << " " << i;
  }
}

// Each way stops at its first colour that does not come back, and hides no other way's.
void ExpectEveryColourBack(Coords (*thereAndBack)(const Coords&)) {
  std::mt19937 random(1515);
  for (int draw = 0; draw < 20000; ++draw) {
    const TColor colour = random() & 0xFFFFFF;
    ASSERT_EQ(ComponentsFromSrgb(thereAndBack(SrgbOf(colour))), ComponentsOf(colour)) << colour;
  }
}

TEST(ColourConversion, EveryColourComesBackToItsBytes) {
  {
    SCOPED_TRACE("oklab");
    ExpectEveryColourBack([](const Coords& rgb) { return SrgbFromOklab(OklabFromSrgb(rgb)); });
  }
  {
    SCOPED_TRACE("oklch");
    ExpectEveryColourBack(
        [](const Coords& rgb) { return SrgbFromOklab(OklabFromOklch(OklchFromOklab(OklabFromSrgb(rgb)))); });
  }
  {
    SCOPED_TRACE("hsl");
    ExpectEveryColourBack([](const Coords& rgb) { return SrgbFromHsl(HslFromSrgb(rgb)); });
  }
}

TEST(ColourConversion, ClipsAndRoundsToBytes) {
  EXPECT_EQ(ComponentsFromSrgb({-0.2, 1.3, 0.5}), (Components{0, 255, 128}));  // 127.5 goes up
  EXPECT_EQ(ComponentsFromSrgb({0.5 / 255, 254.49 / 255, 1}), (Components{1, 254, 255}));
}

std::vector<Components> RunColours(TColor from, TColor to, std::size_t letters, ColourSpace space, HueMode mode) {
  std::vector<Components> colours(letters);
  ColourRun(from, to, letters, space, mode, colours.data());
  return colours;
}

struct HueCase {
  const char* name;
  std::uint32_t from, to;
  HueMode mode;
  std::uint32_t middle;  // of three letters in HSL
};

class HueModeTest : public testing::TestWithParam<HueCase> {};

// Red (hue 0) and blue (240) meet halfway at magenta (300) or at lime (120), by mode and way.
TEST_P(HueModeTest, TurnsTheWayAsked) {
  const HueCase& c = GetParam();
  EXPECT_EQ(RunColours(Rgb(c.from), Rgb(c.to), 3, ColourSpace::Hsl, c.mode)[1], ComponentsOf(Rgb(c.middle)));
}

INSTANTIATE_TEST_SUITE_P(
    Hsl, HueModeTest,
    testing::Values(HueCase{"red_blue_shorter", 0xFF0000, 0x0000FF, HueMode::Shorter, 0xFF00FF},
                    HueCase{"red_blue_longer", 0xFF0000, 0x0000FF, HueMode::Longer, 0x00FF00},
                    HueCase{"red_blue_increasing", 0xFF0000, 0x0000FF, HueMode::Increasing, 0x00FF00},
                    HueCase{"red_blue_decreasing", 0xFF0000, 0x0000FF, HueMode::Decreasing, 0xFF00FF},
                    HueCase{"blue_red_shorter", 0x0000FF, 0xFF0000, HueMode::Shorter, 0xFF00FF},
                    HueCase{"blue_red_longer", 0x0000FF, 0xFF0000, HueMode::Longer, 0x00FF00},
                    HueCase{"blue_red_increasing", 0x0000FF, 0xFF0000, HueMode::Increasing, 0xFF00FF},
                    HueCase{"blue_red_decreasing", 0x0000FF, 0xFF0000, HueMode::Decreasing, 0x00FF00},
                    // Equal hues: the longer way is a whole turn, through cyan (180).
                    HueCase{"red_red_longer", 0xFF0000, 0xFF0000, HueMode::Longer, 0x00FFFF},
                    // White's hue is powerless: the run keeps blue's hue instead of passing magenta.
                    HueCase{"white_blue", 0xFFFFFF, 0x0000FF, HueMode::Shorter, 0x9F9FDF},
                    HueCase{"blue_black", 0x0000FF, 0x000000, HueMode::Shorter, 0x202060}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourRun, GreyEndsTakeTheOtherEndsHueInOklch) {
  const Coords blue = OklchFromOklab(OklabFromSrgb(SrgbOf(Rgb(0x0000FF))));
  for (TColor grey : {Rgb(0xFFFFFF), Rgb(0x000000), Rgb(0x777777)}) {
    for (const Components& c : RunColours(grey, Rgb(0x0000FF), 9, ColourSpace::Oklch, HueMode::Shorter)) {
      const Coords lch = OklchFromOklab(OklabFromSrgb({c.red / 255.0, c.green / 255.0, c.blue / 255.0}));
      if (lch[1] > 0.02) {
        EXPECT_NEAR(lch[2], blue[2], 8) << grey;
      }
    }
  }
}

// Whatever the space or mode, a run starts and ends on its stops' very colours, and greys stay
// grey.
TEST(ColourRun, EndsOnItsStops) {
  std::mt19937 random(15);
  for (ColourSpace space : kSpaces) {
    for (HueMode mode : kModes) {
      SCOPED_TRACE(std::string(NameOf(space)) + " " + std::string(NameOf(mode)));
      for (int draw = 0; draw < 200; ++draw) {
        const TColor from = random() & 0xFFFFFF, to = random() & 0xFFFFFF;
        const std::size_t letters = 2 + random() % 60;
        const std::vector<Components> colours = RunColours(from, to, letters, space, mode);
        EXPECT_EQ(colours.front(), ComponentsOf(from)) << NameOf(space) << " " << NameOf(mode) << " " << from;
        EXPECT_EQ(colours.back(), ComponentsOf(to)) << NameOf(space) << " " << NameOf(mode) << " " << to;
        // A space and mode stop at their first run off its stops; the others still run.
        if (colours.front() != ComponentsOf(from) || colours.back() != ComponentsOf(to)) break;
      }
      EXPECT_EQ(RunColours(Rgb(0x123456), Rgb(0xABCDEF), 1, space, mode),
                std::vector<Components>{ComponentsOf(Rgb(0x123456))});
      for (const Components& c : RunColours(Rgb(0x000000), Rgb(0xFFFFFF), 20, space, mode)) {
        EXPECT_TRUE(c.red == c.green && c.green == c.blue) << NameOf(space) << " " << NameOf(mode);
      }
    }
  }
}

TEST(ColourSpaceNames, ReadBackTheirSpace) {
  for (const ColourSpaceName& entry : ColourSpaceNames())
    EXPECT_EQ(ColourSpaceNamed(entry.name), entry.space) << entry.name;
  for (const HueModeName& entry : HueModeNames()) EXPECT_EQ(HueModeNamed(entry.name), entry.mode) << entry.name;
  EXPECT_EQ(ColourSpaceNames().front().space, ColourSpace::Srgb);
  EXPECT_EQ(HueModeNames().front().mode, HueMode::Shorter);
  // Names are taken in any case, as colour names are; nothing else.
  EXPECT_EQ(ColourSpaceNamed("OKLCH"), ColourSpace::Oklch);
  EXPECT_EQ(HueModeNamed("Longer"), HueMode::Longer);
  EXPECT_EQ(ColourSpaceNamed("oklchx"), std::nullopt);
  EXPECT_EQ(HueModeNamed(""), std::nullopt);
}

// A space's own coordinates of a colour, written as CSS writes that space's function, read back
// to the colour under each name of the function: the space's conversions, its function and the
// scale of the function's arguments agree, and HasHue knows the space's hue.
TEST(ColourSpaceNames, FunctionsReadTheSpacesOwnCoordinates) {
  const auto written = [](const ColourSpaceName& space, std::string_view function, const Coords& c) {
    double shown[3] = {c[0], c[1], c[2]};
    const char* form = "%s(%.12f %.12f %.12f)";
    switch (space.space) {
      case ColourSpace::Srgb:
        for (double& channel : shown) channel *= 255;
        break;
      case ColourSpace::Hsl:
        shown[1] *= 100;
        shown[2] *= 100;
        form = "%s(%.12fdeg %.12f%% %.12f%%)";
        break;
      case ColourSpace::Oklab:
      case ColourSpace::Oklch:
        break;
    }
    char text[200];
    std::snprintf(text, sizeof text, form, std::string(function).c_str(), shown[0], shown[1], shown[2]);
    return std::string(text);
  };
  const std::vector<std::uint32_t> colours{0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
                                           0x12AB9F, 0x663399, 0x808080, 0xFFA500, 0x010203};
  for (const ColourSpaceName& space : ColourSpaceNames()) {
    SCOPED_TRACE(std::string(space.name));
    EXPECT_EQ(HasHue(space.space), space.space == ColourSpace::Oklch || space.space == ColourSpace::Hsl);
    for (const std::string_view function : {space.function, space.otherFunction}) {
      if (function.empty()) continue;
      for (const std::uint32_t rgb : colours) {
        const std::string text = written(space, function, space.fromSrgb(SrgbOf(Rgb(rgb))));
        const FunctionColour read = ReadColourFunction(text);
        EXPECT_EQ(read.colour, std::optional<TColor>(Rgb(rgb))) << text << read.complaint;
      }
    }
  }
}

}  // namespace
}  // namespace tintwright
