#pragma once

#include <algorithm>
#include <string_view>

namespace tintwright {

// Whether given names own, a table's name in lower case, in any mix of cases: every table's
// names are taken so, as colour names are.
constexpr bool IsNamed(std::string_view given, std::string_view own) {
  return std::equal(given.begin(), given.end(), own.begin(), own.end(), [](char g, char o) {
    return g == o || (g >= 'A' && g <= 'Z' && g - 'A' + 'a' == o);
  });
}

}  // namespace tintwright
