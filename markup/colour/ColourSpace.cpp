#include "markup/colour/ColourSpace.h"

#include <array>
#include <cassert>
#include <cmath>

#include "markup/core/ColorRamp.h"
#include "markup/colour/ColourConversion.h"
#include "markup/colour/ColourStops.h"
#include "markup/core/Names.h"

namespace tintwright {

namespace {

constexpr std::array<ColourSpaceName, 4> kSpaces{{
    {ColourSpace::Srgb, "srgb", "equal steps in red, green and blue (the window's ramp)"},
    {ColourSpace::Oklab, "oklab", "straight through the perceptual OKLab space"},
    {ColourSpace::Oklch, "oklch", "OKLab's lightness, chroma and hue, round the colour wheel"},
    {ColourSpace::Hsl, "hsl", "hue, saturation and lightness, round the colour wheel"},
}};

constexpr std::array<HueModeName, 4> kHueModes{{
    {HueMode::Shorter, "shorter", "the shorter way round the colour wheel"},
    {HueMode::Longer, "longer", "the longer way round"},
    {HueMode::Increasing, "increasing", "always towards higher hue angles"},
    {HueMode::Decreasing, "decreasing", "always towards lower hue angles"},
}};

// A space's coordinates of a colour and back, and which coordinate is the hue, if any.
struct SpaceForm {
  Coords (*from)(TColor);
  Coords (*back)(const Coords&);
  int hue;  // -1: none
};

SpaceForm FormOf(ColourSpace space) {
  switch (space) {
    case ColourSpace::Oklab:
      return {[](TColor c) { return OklabFromSrgb(SrgbOf(c)); }, SrgbFromOklab, -1};
    case ColourSpace::Oklch:
      return {[](TColor c) { return OklchFromOklab(OklabFromSrgb(SrgbOf(c))); },
              [](const Coords& lch) { return SrgbFromOklab(OklabFromOklch(lch)); }, 2};
    case ColourSpace::Hsl:
      return {[](TColor c) { return HslFromSrgb(SrgbOf(c)); }, SrgbFromHsl, 0};
    case ColourSpace::Srgb: break;
  }
  assert(false && "sRGB runs on the ColorRamp");
  return {};
}

bool IsGrey(TColor c) { return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); }

// Makes the hue angles (each in [0, 360)) go the way mode says, by adding a turn to one of
// them, as CSS Color 4's hue interpolation does.
void FixHues(double& h1, double& h2, HueMode mode) {
  // Hues this close are one hue, or half a turn apart, whose last bits differ with the maths
  // library: the tool and the page, built against different ones, must turn the same way.
  constexpr double kSame = 1e-9;
  if (std::abs(h2 - h1) < kSame) h2 = h1;
  if (std::abs(std::abs(h2 - h1) - 180) < kSame) h2 = h2 > h1 ? h1 + 180 : h1 - 180;
  const double d = h2 - h1;
  switch (mode) {
    case HueMode::Shorter:
      if (d > 180) h1 += 360;
      else if (d < -180) h2 += 360;
      break;
    case HueMode::Longer:
      if (d > 0 && d < 180) h1 += 360;
      else if (d > -180 && d <= 0) h2 += 360;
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

std::string_view NameOf(ColourSpace space) { return NameHolding<ColourSpaceName>(kSpaces, &ColourSpaceName::space, space); }

bool HasHue(ColourSpace space) { return space != ColourSpace::Srgb && FormOf(space).hue >= 0; }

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
  if (letterCount == 1) return;
  out[letterCount - 1] = ComponentsOf(to);
  const SpaceForm form = FormOf(space);
  Coords a = form.from(from), b = form.from(to);
  if (form.hue >= 0) {
    const auto h = static_cast<std::size_t>(form.hue);
    if (IsGrey(from)) a[h] = b[h];
    if (IsGrey(to)) b[h] = a[h];
    FixHues(a[h], b[h], mode);
  }
  const double span = static_cast<double>(letterCount - 1);
  for (std::size_t i = 1; i + 1 < letterCount; ++i) {
    const double t = static_cast<double>(i) / span;
    Coords mixed;
    for (std::size_t c = 0; c < 3; ++c) mixed[c] = a[c] + (b[c] - a[c]) * t;
    out[i] = ComponentsFromSrgb(form.back(mixed));
  }
}

}  // namespace tintwright
