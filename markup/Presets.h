#pragma once

#include <span>
#include <string_view>

namespace tintwright {

// A named list of colour stops, for people who colour names and titles.
struct Preset {
  std::string_view name;
  std::string_view stops;  // "#RRGGBB,#RRGGBB,...", as ParseColourStops reads it
};

// In the order they are listed.
std::span<const Preset> Presets();
const Preset* PresetNamed(std::string_view name);

}  // namespace tintwright
