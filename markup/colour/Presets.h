#pragma once

#include <span>
#include <string_view>

namespace tintwright {

// A named list of colour stops, for people who colour names and titles.
struct Preset {
  std::string_view name;   // lower case
  std::string_view stops;  // "#RRGGBB,#RRGGBB,...", as ParseColourStops reads it
};

// In the order they are listed.
std::span<const Preset> Presets();
// The preset called name, in any mix of cases; null for none.
const Preset* PresetNamed(std::string_view name);

}  // namespace tintwright
