#pragma once

#include <cstdint>

namespace tintwright {

// A colour as the window's swatches hold it: 0x00BBGGRR, red in the lowest byte.
// Only plain RGB values (high byte zero) are ever handled.
using TColor = std::uint32_t;

inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clLightYellow = 0x80FFFF;  // 8454143, the preview's first background

// The rounded colour of one letter.
struct Components {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Components&, const Components&) = default;
};

constexpr std::uint8_t RedOf(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

constexpr Components ComponentsOf(TColor c) { return {RedOf(c), GreenOf(c), BlueOf(c)}; }

// The one packing of three channels into a TColor: red + 256 * green + 65536 * blue, as the
// preview paints it.
constexpr TColor PreviewColor(Components c) { return TColor{c.red} | (TColor{c.green} << 8) | (TColor{c.blue} << 16); }

}  // namespace tintwright
