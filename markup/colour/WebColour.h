#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "markup/core/TColor.h"

namespace tintwright {

// A colour written as on the web, red first: "#RRGGBB", "RRGGBB" or "#RGB" (each digit
// doubled), hexadecimal digits in either case, or "#RRGGBBAA" or "#RGBA" with a full opacity
// (ff, f): markup has no transparency to give any other. Returns it as a TColor (0x00BBGGRR).
std::optional<TColor> ParseWebColour(std::string_view text);

// A colour as the tool and the page take it, spaces and tabs around it left out: as
// ParseWebColour reads it, a CSS colour name in any mix of cases, or as ReadColourFunction
// reads it (rgb(), hsl(), oklab(), oklch()).
std::optional<TColor> ParseColour(std::string_view text);

// Why ParseColour refuses text, in one line that names it.
std::string NotAColourMessage(std::string_view text);

// The digits of the web formats and of every message: upper-case.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";
// Minecraft's formats, the gradient tag's stops, {rrggbb} and the notice of random colours
// write theirs in lower case.
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// Writes c at out as the web writes it, RRGGBB without the '#', and returns the end.
constexpr char* PutHex(char* out, Components c, const char (&digits)[17] = kHexDigits) {
  for (const std::uint8_t channel : {c.red, c.green, c.blue}) {
    *out++ = digits[channel >> 4];
    *out++ = digits[channel & 15];
  }
  return out;
}
// The same as rrggbb.
constexpr char* PutLowerHex(char* out, Components c) { return PutHex(out, c, kLowerHexDigits); }

inline std::string HexOf(TColor colour) {
  std::string hex(6, '0');
  PutHex(hex.data(), ComponentsOf(colour));
  return hex;
}
inline std::string LowerHexOf(TColor colour) {
  std::string hex(6, '0');
  PutLowerHex(hex.data(), ComponentsOf(colour));
  return hex;
}

}  // namespace tintwright
