#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/core/TColor.h"

namespace tintwright {

// A format of the user's own: a text written once for each letter, its placeholders filled in
// with the letter and its colour.
struct CustomFormat {
  enum class Part { Text, Letter, UpperHex, LowerHex, Red, Green, Blue };
  struct Piece {
    Part part;
    std::string text;  // for Part::Text
  };
  std::vector<Piece> pieces;
  std::size_t letterSlots = 0;  // how many times the letter is written

  // Writes for colour c the pieces between the letter's places slot - 1 and slot (slot 0:
  // before the first place; slot letterSlots: after the last) and returns the end.
  char* PutBetweenSlots(char* out, std::size_t slot, Components c) const;
};

// The most bytes a custom format's text may take; its pieces for one letter never take more.
inline constexpr std::size_t kMostCustomBytes = 256;

// Every placeholder, braces included, with what it gives, in the order lists show them.
struct Placeholder {
  std::string_view name;
  std::string_view gives;
};
std::span<const Placeholder> CustomPlaceholders();

struct ParsedCustomFormat {
  std::optional<CustomFormat> format;
  std::string error;  // one line naming what is wrong, when there is no format
};

// Reads the text of a custom format: each placeholder of CustomPlaceholders(), {{ and }} for
// a literal brace; any other brace is an error, and so is a text of more than
// kMostCustomBytes bytes.
ParsedCustomFormat ParseCustomFormat(std::string_view text);

}  // namespace tintwright
