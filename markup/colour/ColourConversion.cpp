#include "markup/colour/ColourConversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Where the constants come from:
// - The sRGB transfer function: IEC 61966-2-1:1999, as CSS Color Module Level 4 restates it in
//   its section on the predefined sRGB space (a linear segment below 0.04045 encoded, 0.0031308
//   linear; exponent 2.4 with offset 0.055 above).
// - OKLab: Bjorn Ottosson, "A perceptual color space for image processing" (2020), the two
//   matrices from linear sRGB to cone responses (M1 folded with the sRGB primaries) and from
//   their cube roots to L, a, b (M2), and the inverses given there with ten decimals.
// - OKLCh: the polar form of OKLab, C = hypot(a, b), h = atan2(b, a), as CSS Color 4 defines it.
// - HSL: CSS Color 4's section on HSL colours and its sample conversion code (hslToRgb and the
//   rgbToHsl that reads saturation as (max - l) / min(l, 1 - l)).

namespace tintwright {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

double Cube(double x) { return x * x * x; }

// An angle in degrees brought into [0, 360).
double NormalHue(double degrees) {
  const double hue = std::fmod(degrees, 360.0);
  return hue < 0 ? hue + 360.0 : hue;
}

}  // namespace

double LinearFromSrgb(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double SrgbFromLinear(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

Coords OklabFromSrgb(const Coords& rgb) {
  const double r = LinearFromSrgb(rgb[0]), g = LinearFromSrgb(rgb[1]), b = LinearFromSrgb(rgb[2]);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Coords SrgbFromOklab(const Coords& lab) {
  const double l = Cube(lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2]);
  const double m = Cube(lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2]);
  const double s = Cube(lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2]);
  return {SrgbFromLinear(+4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
          SrgbFromLinear(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
          SrgbFromLinear(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)};
}

Coords OklchFromOklab(const Coords& lab) {
  return {lab[0], std::hypot(lab[1], lab[2]), NormalHue(std::atan2(lab[2], lab[1]) * kDegreesPerRadian)};
}

Coords OklabFromOklch(const Coords& lch) {
  const double radians = lch[2] / kDegreesPerRadian;
  return {lch[0], lch[1] * std::cos(radians), lch[1] * std::sin(radians)};
}

Coords HslFromSrgb(const Coords& rgb) {
  const auto [r, g, b] = rgb;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double l = (max + min) / 2, d = max - min;
  if (d == 0) return {0, 0, l};
  const double s = (l == 0 || l == 1) ? 0 : (max - l) / std::min(l, 1 - l);
  double sector;  // the hue in sixths of the circle
  if (max == r) {
    sector = (g - b) / d + (g < b ? 6 : 0);
  } else if (max == g) {
    sector = (b - r) / d + 2;
  } else {
    sector = (r - g) / d + 4;
  }
  return {NormalHue(sector * 60), s, l};
}

Coords SrgbFromHsl(const Coords& hsl) {
  const double hue = NormalHue(hsl[0]), s = hsl[1], l = hsl[2];
  const double a = s * std::min(l, 1 - l);
  const auto channel = [&](double n) {
    const double k = std::fmod(n + hue / 30, 12);
    return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  return {channel(0), channel(8), channel(4)};
}

Coords SrgbOf(TColor colour) { return {RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0}; }

Components ComponentsFromSrgb(const Coords& rgb) {
  const auto byte = [](double channel) {
    return static_cast<std::uint8_t>(std::floor(std::clamp(channel, 0.0, 1.0) * 255 + 0.5));
  };
  return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2])};
}

}  // namespace tintwright
