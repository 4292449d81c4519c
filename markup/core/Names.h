#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tintwright {

// Whether given names own, a table's name in lower case, in any mix of cases: every table's
// names are taken so, as colour names are.
constexpr bool IsNamed(std::string_view given, std::string_view own) {
  return std::equal(given.begin(), given.end(), own.begin(), own.end(),
                    [](char g, char o) { return g == o || (g >= 'A' && g <= 'Z' && g - 'A' + 'a' == o); });
}

// The value (a member of each entry) of the table's entry named name, in any case, or none.
template <typename Entry, typename Value>
std::optional<Value> ValueNamed(std::span<const Entry> table, Value Entry::*value, std::string_view name) {
  for (const Entry& entry : table) {
    if (IsNamed(name, entry.name)) return entry.*value;
  }
  return std::nullopt;
}

// The name of the table's entry whose value is wanted, or none.
template <typename Entry, typename Value>
std::string_view NameHolding(std::span<const Entry> table, Value Entry::*value, Value wanted) {
  for (const Entry& entry : table) {
    if (entry.*value == wanted) return entry.name;
  }
  return {};
}

// Names as a sentence lists them: "a", "a or b", "a, b or c" (with last "and": "a, b and c").
template <typename Name>
std::string ListOf(std::span<const Name> names, std::string_view last = "or") {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list.append(i + 1 == names.size() ? " " + std::string(last) + " " : ", ");
    list.append(std::string_view(names[i]));
  }
  return list;
}
template <typename Names>
std::string ListOf(const Names& names, std::string_view last = "or") {
  return ListOf(std::span(std::data(names), std::size(names)), last);
}

}  // namespace tintwright
