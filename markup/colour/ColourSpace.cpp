/*
 * Keeps the colour spaces and hue modes as constant tables, and blends the letters between two
 * stops. For a space other than Srgb, ColourRun takes both ends into the space by the row's
 * fromSrgb, settles their hues where the space has one, mixes the coordinates in a straight line
 * and brings each letter back by toSrgb. Lookups by name or value read the same tables.
 */
#include "markup/colour/ColourSpace.h"

#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "markup/colour/ColourConversion.h"
#include "markup/core/ColorRamp.h"
#include "markup/core/Names.h"

namespace tintwright {

namespace {

constexpr CssUnits kLength{true, true, false};  // a number or a percentage
constexpr CssUnits kAngle{true, false, true};
constexpr CssUnits kPercent{false, true, false};
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// 128 becomes 128 / 255, about 0.502, and 50% becomes 0.5, so both land on the scale from 0 to 1.
constexpr CssArgument kChannel{kLength, kLength, 255, 1, -kUnbounded, kUnbounded};  // clipped on the way out
constexpr CssArgument kHueAngle{kAngle, kAngle, 1, 1, -kUnbounded, kUnbounded};
constexpr CssArgument kOkLightness{kLength, kLength, 1, 1, 0, 1};
// 50% stands for 50 / 100 * 0.4 = 0.2, while the number 0.2 stands for itself.
constexpr CssArgument kOkAxis{kLength, kLength, 1, 0.4, -kUnbounded, kUnbounded};

// A hue index must name the coordinate that the conversions hold in degrees, since FixHues adds
// turns of 360 to it.
constexpr std::array<ColourSpaceName, 4> kSpaces{{
    {ColourSpace::Srgb,
     "srgb",
     "equal steps in red, green and blue (the window's ramp)",
     -1,
     [](const Coords& rgb) { return rgb; },
     [](const Coords& rgb) { return rgb; },
     "rgb",
     "rgba",
     "rgb(R G B) or rgb(R, G, B), with numbers from 0 to 255 or percentages",
     true,
     true,
     {{kChannel, kChannel, kChannel}}},
    {ColourSpace::Oklab,
     "oklab",
     "straight through the perceptual OKLab space",
     -1,
     OklabFromSrgb,
     SrgbFromOklab,
     "oklab",
     "",
     "oklab(L A B), with L from 0 to 1 or a percentage",
     false,
     false,
     {{kOkLightness, kOkAxis, kOkAxis}}},
    {ColourSpace::Oklch,
     "oklch",
     "OKLab's lightness, chroma and hue, round the colour wheel",
     2,
     [](const Coords& rgb) { return OklchFromOklab(OklabFromSrgb(rgb)); },
     [](const Coords& lch) { return SrgbFromOklab(OklabFromOklch(lch)); },
     "oklch",
     "",
     "oklch(L C H), with L from 0 to 1 or a percentage and H in degrees",
     false,
     false,
     {{kOkLightness, {kLength, kLength, 1, 0.4, 0, kUnbounded}, kHueAngle}}},
    // S and L as numbers are percentages without the sign.
    {ColourSpace::Hsl,
     "hsl",
     "hue, saturation and lightness, round the colour wheel",
     0,
     HslFromSrgb,
     SrgbFromHsl,
     "hsl",
     "hsla",
     "hsl(H S L) or hsl(H, S%, L%), with H in degrees",
     true,
     false,
     {{kHueAngle, {kLength, kPercent, 100, 1, 0, kUnbounded}, {kLength, kPercent, 100, 1, -kUnbounded, kUnbounded}}}},
}};

// Each space's row, found by its place.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kSpaces.size(); ++i) {
    if (static_cast<std::size_t>(kSpaces[i].space) != i) return false;
  }
  return true;
}
// RowOf indexes by the enum's value without a search. The assertion walks the rows, so a new
// enumerator needs its row added along with it.
static_assert(InOrder(), "the spaces' rows follow the order of ColourSpace");
const ColourSpaceName& RowOf(ColourSpace space) { return kSpaces[static_cast<std::size_t>(space)]; }

constexpr std::array<HueModeName, 4> kHueModes{{
    {HueMode::Shorter, "shorter", "the shorter way round the colour wheel"},
    {HueMode::Longer, "longer", "the longer way round"},
    {HueMode::Increasing, "increasing", "always towards higher hue angles"},
    {HueMode::Decreasing, "decreasing", "always towards lower hue angles"},
}};

// Judged on the bytes, where equality is exact; a grey converted to floating point may come out
// with a stray hue from rounding.
bool IsGrey(TColor c) { return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); }

// Makes the hue angles (each in [0, 360)) go the way mode says, by adding a turn to one of
// them, as CSS Color 4's hue interpolation does.
void FixHues(double& h1, double& h2, HueMode mode) {
  // Hues this close are one hue, or half a turn apart, whose last bits differ with the maths
  // library: the tool and the page, built against different ones, must turn the same way.
  constexpr double kSame = 1e-9;
  // Without this, a difference of 1e-12 in the wrong direction would send Increasing or Decreasing
  // nearly a whole turn round.
  if (std::abs(h2 - h1) < kSame) h2 = h1;
  if (std::abs(std::abs(h2 - h1) - 180) < kSame) h2 = h2 > h1 ? h1 + 180 : h1 - 180;
  const double d = h2 - h1;
  switch (mode) {
    case HueMode::Shorter:
      // From 350 to 10, d is -340, so h2 becomes 370 and the hue climbs 20 degrees through 360.
      if (d > 180)
        h1 += 360;
      else if (d < -180)
        h2 += 360;
      break;
    case HueMode::Longer:
      // From 10 to 50, h1 becomes 370 and the hue falls 320 degrees. Equal hues take the second
      // branch and make a full turn.
      if (d > 0 && d < 180)
        h1 += 360;
      else if (d > -180 && d <= 0)
        h2 += 360;
      break;
    case HueMode::Increasing:
      if (d < 0) h2 += 360;
      break;
    case HueMode::Decreasing:
      if (d > 0) h1 += 360;
      break;
  }
}

}  // namespace

std::span<const ColourSpaceName> ColourSpaceNames() { return kSpaces; }
std::span<const HueModeName> HueModeNames() { return kHueModes; }

std::optional<ColourSpace> ColourSpaceNamed(std::string_view name) {
  return ValueNamed<ColourSpaceName>(kSpaces, &ColourSpaceName::space, name);
}

std::optional<HueMode> HueModeNamed(std::string_view name) {
  return ValueNamed<HueModeName>(kHueModes, &HueModeName::mode, name);
}

std::string_view NameOf(ColourSpace space) {
  return NameHolding<ColourSpaceName>(kSpaces, &ColourSpaceName::space, space);
}

bool HasHue(ColourSpace space) { return RowOf(space).hue >= 0; }

std::string_view NameOf(HueMode mode) { return NameHolding<HueModeName>(kHueModes, &HueModeName::mode, mode); }

void ColourRun(TColor from, TColor to, std::size_t letterCount, ColourSpace space, HueMode mode, Components* out) {
  assert(letterCount >= 1);
  if (space == ColourSpace::Srgb) {
    ColorRamp ramp;
    ramp.Start(from, to, static_cast<int>(letterCount));
    for (std::size_t i = 0; i < letterCount; ++i, ramp.Advance()) out[i] = ramp.Current();
    return;
  }
  out[0] = ComponentsOf(from);
  // A single letter keeps from; without this return the next line would overwrite it.
  if (letterCount == 1) return;
  out[letterCount - 1] = ComponentsOf(to);
  const ColourSpaceName& row = RowOf(space);
  Coords a = row.fromSrgb(SrgbOf(from)), b = row.fromSrgb(SrgbOf(to));
  if (row.hue >= 0) {
    const auto h = static_cast<std::size_t>(row.hue);
    // Must come before FixHues, which has to measure the borrowed hue. When both ends are grey,
    // both end up with b's.
    if (IsGrey(from)) a[h] = b[h];
    if (IsGrey(to)) b[h] = a[h];
    FixHues(a[h], b[h], mode);
  }
  const double span = static_cast<double>(letterCount - 1);
  for (std::size_t i = 1; i + 1 < letterCount; ++i) {
    // With 5 letters span is 4, so letters 1, 2 and 3 sit at 0.25, 0.5 and 0.75.
    const double t = static_cast<double>(i) / span;
    Coords mixed;
    for (std::size_t c = 0; c < 3; ++c) mixed[c] = a[c] + (b[c] - a[c]) * t;
    out[i] = ComponentsFromSrgb(row.toSrgb(mixed));
  }
}

}  // namespace tintwright
