#pragma once

#include <array>

#include "markup/core/TColor.h"

namespace tintwright {

// Three coordinates of one colour in some space. sRGB channels run 0-1 (gamma-encoded, red
// first); OKLab is L, a, b; OKLCh is L, C, h with h in degrees; HSL is h in degrees, then s and
// l from 0 to 1.
using Coords = std::array<double, 3>;

// The sRGB transfer function and its inverse, for one channel from 0 to 1.
double LinearFromSrgb(double channel);
double SrgbFromLinear(double linear);

// Each from gamma-encoded sRGB and back. None of them clips: a colour outside sRGB comes back
// with channels outside 0-1.
Coords OklabFromSrgb(const Coords& rgb);
Coords SrgbFromOklab(const Coords& lab);
Coords OklchFromOklab(const Coords& lab);  // h in [0, 360)
Coords OklabFromOklch(const Coords& lch);
Coords HslFromSrgb(const Coords& rgb);  // h in [0, 360); 0 for a grey, whose hue is powerless
Coords SrgbFromHsl(const Coords& hsl);

Coords SrgbOf(TColor colour);
// Each channel clipped to 0-1, times 255, rounded to the nearest integer (halves up).
Components ComponentsFromSrgb(const Coords& rgb);

}  // namespace tintwright
