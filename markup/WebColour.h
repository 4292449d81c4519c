#pragma once

#include <optional>
#include <string_view>

#include "markup/TColor.h"

namespace tintwright {

// A colour written as on the web, red first: "#RRGGBB", "RRGGBB" or "#RGB" (each digit
// doubled), hexadecimal digits in either case. Returns it as a TColor (0x00BBGGRR).
std::optional<TColor> ParseWebColour(std::string_view text);

}  // namespace tintwright
