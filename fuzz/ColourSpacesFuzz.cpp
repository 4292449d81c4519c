// Runs of letters between two stops in every colour space and hue mode.
// - The first and the last letter of a run are exactly its stops' colours.
// - In srgb the run is exactly the window's ramp, as the x87's extended arithmetic and a second
//   rounding to 40 bits give it, letter by letter.
// - In oklab, oklch and hsl each channel of each letter is within 1 of a model in this file,
//   in doubles by another road (sRGB to XYZ to LMS, as CSS Color 4 writes it; HSL by sectors),
//   mixed as CSS Color 4 mixes, clipped to 0-255 and rounded. The hue turns as this file's own
//   reading of CSS Color 4's hue interpolation methods has it, from how far up the wheel the
//   second hue lies past the first. Where two hues are nearly one or nearly half a turn apart,
//   rounding may turn the hue either way, and either way is taken; one hue exactly (a grey's
//   end, or one colour twice) turns only as one hue does.
// Input: three bytes for each stop, the space and hue mode, two bytes for the letter count.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "markup/colour/ColourSpace.h"
#include "tests/Real6Support.h"

namespace {

using namespace tintwright;

void Check(bool holds, const char* what) { fuzz::Check(holds, "colour spaces", what); }

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

Vec Times(const Matrix& m, const Vec& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix Inverse(const Matrix& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix inverse;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      inverse[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  }
  return inverse;
}

// CSS Color 4: linear sRGB to XYZ (D65), XYZ to OKLab's LMS, and LMS' cube roots to OKLab.
const Matrix kXyzFromLinear{{{506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
                             {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
                             {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270}}};
const Matrix kLmsFromXyz{{{0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
                          {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
                          {0.0481771893596242, 0.2642395317527308, 0.6335478284694309}}};
const Matrix kLabFromLms{{{0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
                          {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
                          {0.0259040424655478, 0.7827717124575296, -0.8086757549230506}}};

double Linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double Encoded(double v) {
  const double magnitude = std::abs(v);
  const double encoded = magnitude <= 0.0031308 ? 12.92 * magnitude : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
  return std::copysign(encoded, v);
}

Vec Rgb(TColor c) { return {RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0}; }

Vec Oklab(const Vec& rgb) {
  Vec lms = Times(kLmsFromXyz, Times(kXyzFromLinear, {Linear(rgb[0]), Linear(rgb[1]), Linear(rgb[2])}));
  for (double& v : lms) v = std::cbrt(v);
  return Times(kLabFromLms, lms);
}
Vec RgbOfOklab(const Vec& lab) {
  static const Matrix lmsFromLab = Inverse(kLabFromLms), xyzFromLms = Inverse(kLmsFromXyz),
                      linearFromXyz = Inverse(kXyzFromLinear);
  Vec lms = Times(lmsFromLab, lab);
  for (double& v : lms) v = v * v * v;
  const Vec linear = Times(linearFromXyz, Times(xyzFromLms, lms));
  return {Encoded(linear[0]), Encoded(linear[1]), Encoded(linear[2])};
}

double Degrees(double radians) {
  const double degrees = radians * 180 / std::acos(-1.0);
  return degrees < 0 ? degrees + 360 : degrees;
}

Vec Hsl(const Vec& rgb) {
  const double high = std::max({rgb[0], rgb[1], rgb[2]}), low = std::min({rgb[0], rgb[1], rgb[2]});
  const double l = (high + low) / 2, d = high - low;
  if (d == 0) return {0, 0, l};
  const double s = d / (1 - std::abs(2 * l - 1));
  double sector = high == rgb[0]   ? (rgb[1] - rgb[2]) / d + (rgb[1] < rgb[2] ? 6 : 0)
                  : high == rgb[1] ? (rgb[2] - rgb[0]) / d + 2
                                   : (rgb[0] - rgb[1]) / d + 4;
  return {sector * 60, s, l};
}
Vec RgbOfHsl(const Vec& hsl) {
  const double h = std::fmod(std::fmod(hsl[0], 360) + 360, 360), s = hsl[1], l = hsl[2];
  const double chroma = (1 - std::abs(2 * l - 1)) * s, x = chroma * (1 - std::abs(std::fmod(h / 60, 2) - 1));
  const double m = l - chroma / 2;
  const int sector = std::min(5, static_cast<int>(h / 60));
  const Vec parts[6] = {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x}, {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}};
  return {parts[sector][0] + m, parts[sector][1] + m, parts[sector][2] + m};
}

// A space's coordinates, and back to sRGB; hue is the index of the hue, or -1.
Vec Into(ColourSpace space, TColor c) {
  const Vec lab = Oklab(Rgb(c));
  switch (space) {
    case ColourSpace::Oklab:
      return lab;
    case ColourSpace::Oklch:
      return {lab[0], std::hypot(lab[1], lab[2]), Degrees(std::atan2(lab[2], lab[1]))};
    default:
      return Hsl(Rgb(c));
  }
}
Vec OutOf(ColourSpace space, const Vec& v) {
  const double radians = v[2] * std::acos(-1.0) / 180;
  switch (space) {
    case ColourSpace::Oklab:
      return RgbOfOklab(v);
    case ColourSpace::Oklch:
      return RgbOfOklab({v[0], v[1] * std::cos(radians), v[1] * std::sin(radians)});
    default:
      return RgbOfHsl(v);
  }
}
int HueIndex(ColourSpace space) { return space == ColourSpace::Oklch ? 2 : space == ColourSpace::Hsl ? 0 : -1; }

// How far a letter's hue turns from h1 to reach h2 (hues in degrees, in [0, 360)), by the hue
// interpolation methods of CSS Color 4, worked out from ahead: how far h2 lies past h1 going
// up the wheel, in [0, 360). A positive turn goes up the wheel, a negative one down it. The
// same hue is no turn, except the longer way, which is a whole one; half a turn apart, the
// shorter and the longer way are both the turn from h1's angle straight to h2's.
double HueTurn(double ahead, bool h2Higher, HueMode mode) {
  const double up = ahead, down = ahead - 360;
  const double half = h2Higher ? 180 : -180;
  switch (mode) {
    case HueMode::Increasing:
      return up;
    case HueMode::Decreasing:
      return ahead == 0 ? 0 : down;
    case HueMode::Shorter:
      return ahead == 180 ? half : ahead < 180 ? up : down;
    case HueMode::Longer:
      return ahead == 0 ? 360 : ahead == 180 ? half : ahead < 180 ? down : up;
  }
  return 0;
}

// The turns a run from hue h1 to h2 may take. Rounding in either conversion may put hues that
// are nearly one, or nearly half a turn apart, on either side of it, and each side is taken;
// hues that are exactly one (a grey's end, or one colour twice) turn only as one hue does.
std::vector<double> HueTurns(double h1, double h2, HueMode mode) {
  if (h1 == h2) return {HueTurn(0, false, mode)};
  double ahead = std::fmod(h2 - h1, 360.0);
  if (ahead < 0) ahead += 360;
  if (ahead >= 360) ahead = 0;
  std::vector<double> turns{HueTurn(ahead, h2 > h1, mode)};
  constexpr double kNear = 1e-6;
  for (const double even : {0.0, 180.0, 360.0}) {
    if (std::abs(ahead - even) >= kNear) continue;
    for (const double side : {even - kNear, even + kNear}) {
      if (side >= 0 && side < 360) turns.push_back(HueTurn(side, h2 > h1, mode));
    }
    const double exact = even == 360 ? 0 : even;
    for (const bool higher : {false, true}) turns.push_back(HueTurn(exact, higher, mode));
  }
  return turns;
}

int Byte(double channel) { return static_cast<int>(std::floor(std::clamp(channel, 0.0, 1.0) * 255 + 0.5)); }

bool Near(Components got, const Vec& rgb) {
  return std::abs(got.red - Byte(rgb[0])) <= 1 && std::abs(got.green - Byte(rgb[1])) <= 1 &&
         std::abs(got.blue - Byte(rgb[2])) <= 1;
}

void CheckMixed(TColor from, TColor to, ColourSpace space, HueMode mode, const std::vector<Components>& run) {
  Vec a = Into(space, from), b = Into(space, to);
  const int h = HueIndex(space);
  const auto grey = [](TColor c) { return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); };
  std::vector<double> turns{0};
  if (h >= 0) {
    if (grey(from)) a[h] = b[h];
    if (grey(to)) b[h] = a[h];
    turns = HueTurns(a[h], b[h], mode);
  }
  const std::size_t n = run.size();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(n - 1);
    bool near = false;
    for (const double turn : turns) {
      Vec mixed;
      for (int c = 0; c < 3; ++c) mixed[c] = c == h ? a[c] + turn * t : a[c] + (b[c] - a[c]) * t;
      near = near || Near(run[i], OutOf(space, mixed));
    }
    Check(near, "a letter more than 1 from the model");
  }
}

// The window's ramp by the x87's arithmetic: each step and sum rounded to extended precision,
// then to the 6-byte real's 40 bits; each letter's channel its running value rounded, ties to even.
void CheckRamp(TColor from, TColor to, const std::vector<Components>& run) {
  if (!kHaveX87Extended) return;
  const std::size_t n = run.size();
  const int start[3] = {RedOf(from), GreenOf(from), BlueOf(from)}, end[3] = {RedOf(to), GreenOf(to), BlueOf(to)};
  for (int c = 0; c < 3; ++c) {
    const long double step =
        n > 1 ? ReferenceToReal6(static_cast<long double>(end[c] - start[c]) / static_cast<long double>(n - 1)) : 0;
    long double current = start[c];
    for (std::size_t i = 0; i < n; ++i) {
      const int got = c == 0 ? run[i].red : c == 1 ? run[i].green : run[i].blue;
      Check(got == static_cast<int>(std::nearbyint(current)), "srgb is not the window's ramp");
      current = ReferenceToReal6(current + step);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint8_t bytes[6];
  for (std::uint8_t& byte : bytes) byte = input.Byte();
  const TColor from = PreviewColor({bytes[0], bytes[1], bytes[2]}), to = PreviewColor({bytes[3], bytes[4], bytes[5]});
  const std::uint8_t mode = input.Byte();
  const auto space = static_cast<ColourSpace>(mode % 4);
  const auto hue = static_cast<HueMode>(mode / 4 % 4);
  const std::size_t n = 1 + input.Below(400);

  std::vector<Components> run(n);
  ColourRun(from, to, n, space, hue, run.data());
  Check(run.front() == ComponentsOf(from), "the run does not start on its first stop");
  if (n > 1) Check(run.back() == ComponentsOf(to), "the run does not end on its last stop");
  if (space == ColourSpace::Srgb) {
    CheckRamp(from, to, run);
  } else {
    CheckMixed(from, to, space, hue, run);
  }
  return 0;
}
