#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "markup/colour/ColourConversion.h"
#include "markup/core/TColor.h"

namespace tintwright {

// Where the letters between two stops get their colours.
enum class ColourSpace {
  Srgb,   // the window's ramp: equal steps in each of red, green and blue, as it always was
  Oklab,  // straight through the perceptual OKLab space
  Oklch,  // OKLab's lightness, chroma and hue, the hue turning as HueMode says
  Hsl,    // hue, saturation and lightness, the hue turning as HueMode says
};

// Which way round the colour wheel the hue of a polar space goes from one stop to the next.
enum class HueMode {
  Shorter,     // the shorter arc (the default)
  Longer,      // the longer arc
  Increasing,  // always up the hues
  Decreasing,  // always down the hues
};

// The units an argument of a CSS colour function may be written in.
struct CssUnits {
  bool number, percent, degrees;
};

// How one argument of a space's CSS function becomes that coordinate of the space: a
// percentage n% stands for n / 100 * percentOf and any other number n for n / numberPer, then
// clamped to [least, most] as CSS clamps it when it reads it.
struct CssArgument {
  CssUnits units;
  CssUnits commaUnits;  // with the arguments separated by commas, where the function takes them
  double numberPer;
  double percentOf;
  double least, most;
};

// One colour space, all that the engine knows of it in one row: its name, its hue, its
// conversions and its CSS function.
struct ColourSpaceName {
  ColourSpace space;
  std::string_view name;
  std::string_view description;  // one line
  int hue;                       // which coordinate is the hue, the one HueMode turns; -1: none
  // Its coordinates of a gamma-encoded sRGB colour and back; neither clips.
  Coords (*fromSrgb)(const Coords&);
  Coords (*toSrgb)(const Coords&);
  // Its CSS function, another name the function answers to (or none), and the forms a refusal
  // names.
  std::string_view function, otherFunction, forms;
  bool takesCommas;
  bool commasTakeOneUnit;  // with commas, the arguments are all numbers or all percentages
  std::array<CssArgument, 3> arguments;
};
struct HueModeName {
  HueMode mode;
  std::string_view name;
  std::string_view description;  // one line
};

// In the order they are offered; the first is the default.
std::span<const ColourSpaceName> ColourSpaceNames();
std::span<const HueModeName> HueModeNames();
// The entry called name, in any case, if any.
std::optional<ColourSpace> ColourSpaceNamed(std::string_view name);
std::optional<HueMode> HueModeNamed(std::string_view name);
std::string_view NameOf(ColourSpace space);
std::string_view NameOf(HueMode mode);
// Whether space has a hue, which HueMode then turns.
bool HasHue(ColourSpace space);

// Colours letterCount letters (at least one) running from one stop to the next, written to
// out[0 .. letterCount), in space with the hue going as mode says. The first letter is exactly
// from, the last exactly to (with two letters or more). In Srgb these are exactly the
// window's ColorRamp; the other spaces interpolate each letter's place i / (letterCount - 1)
// as CSS gradients do, a grey end's powerless hue taking the other end's, and bring the result
// back to sRGB clipped and rounded to the nearest byte.
void ColourRun(TColor from, TColor to, std::size_t letterCount, ColourSpace space, HueMode mode, Components* out);

}  // namespace tintwright
