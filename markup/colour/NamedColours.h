#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "markup/core/TColor.h"

namespace tintwright {

// The colour CSS Color 4 calls name ("red", "RebeccaPurple", "hotpink", ...), in any mix of
// cases. transparent and currentColor are not among them: neither is a colour of its own.
std::optional<TColor> NamedColour(std::string_view name);

// The name of a colour that has one, in lower case: the first in alphabetical order where two
// name it ("aqua", not "cyan"). Empty for every other colour.
std::string_view ColourName(TColor color);
// Every name, in lower case and in alphabetical order.
std::vector<std::string_view> ColourNames();

}  // namespace tintwright
