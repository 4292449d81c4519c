/*
 * Holds a constant table of named stop lists, handed out whole or searched by name; the stops stay
 * text until a caller parses them.
 */
#include "markup/colour/Presets.h"

#include <array>

#include "markup/core/Names.h"

namespace tintwright {

namespace {
// No list gives positions, so its stops spread evenly: ocean's four stand at 0%, a third, two
// thirds and 100%.
constexpr std::array<Preset, 10> kPresets{{
    {"rainbow", "#FF0000,#FF7F00,#FFFF00,#00FF00,#0000FF,#4B0082,#8B00FF"},
    {"pastel", "#FFB3BA,#FFDFBA,#FFFFBA,#BAFFC9,#BAE1FF"},
    {"fire", "#8B0000,#FF0000,#FF8C00,#FFD700"},
    {"ocean", "#000080,#0066CC,#00B4D8,#90E0EF"},
    {"sunset", "#4A1A6B,#C2185B,#FF7043,#FFCA28"},
    {"forest", "#0B3D0B,#1E6B2E,#4C9A2A,#A4C639"},
    {"neon", "#FF00FF,#00FFFF,#39FF14"},
    {"grey-scale", "#000000,#FFFFFF"},
    {"gold", "#B8860B,#FFD700,#FFFACD,#DAA520"},
    {"candy", "#FF69B4,#FFB6C1,#87CEFA,#DDA0DD"},
}};
}  // namespace

std::span<const Preset> Presets() { return kPresets; }

const Preset* PresetNamed(std::string_view name) {
  for (const Preset& preset : kPresets) {
    if (IsNamed(name, preset.name)) return &preset;
  }
  return nullptr;
}

}  // namespace tintwright
