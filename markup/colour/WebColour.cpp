/*
 * Turns text into a colour, or into a one-line reason why it is none. ParseColour trims the text
 * and tries hexadecimal digits, then a name, then a function, and the first that succeeds wins.
 * NotAColourMessage trims the same way and picks its reason by the shape of the text, so it makes
 * sense only for text ParseColour has refused. Both paths find an opacity through OpacityDigits
 * and so agree on which texts have one.
 */
#include "markup/colour/WebColour.h"

#include <algorithm>

#include "markup/colour/ColourFunctions.h"
#include "markup/colour/NamedColours.h"
#include "markup/core/Names.h"
#include "markup/core/Quoting.h"

namespace tintwright {

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Spaces and tabs around a colour are no part of it, wherever it is given.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The digits of an opacity after the colour's, in "#RGBA" and "#RRGGBBAA" (CSS's forms), or
// empty; an opacity is taken only with the '#', as CSS takes it.
std::string_view OpacityDigits(std::string_view text) {
  if (text.size() != 5 && text.size() != 9) return {};
  if (text.front() != '#' || !std::all_of(text.begin() + 1, text.end(), [](char ch) { return HexDigit(ch) >= 0; }))
    return {};
  // The sizes count the '#': in #RGBA the opacity is at index 4, in #RRGGBBAA from index 7.
  return text.substr(text.size() == 5 ? 4 : 7);
}
}  // namespace

std::optional<TColor> ParseWebColour(std::string_view text) {
  const std::string_view opacity = OpacityDigits(text);
  if (!opacity.empty()) {
    // The markup has no transparency: only a full opacity says nothing it cannot show.
    if (!std::all_of(opacity.begin(), opacity.end(), [](char ch) { return HexDigit(ch) == 15; })) return std::nullopt;
    text.remove_suffix(opacity.size());
  }
  const bool hash = !text.empty() && text.front() == '#';
  if (hash) text.remove_prefix(1);
  const bool shortForm = hash && text.size() == 3;
  // Three digits count only after a '#', so a bare "abc" is refused here and ParseColour goes on
  // to try it as a name.
  if (text.size() != 6 && !shortForm) return std::nullopt;
  std::uint8_t channels[3] = {};
  const std::size_t digitsPerChannel = shortForm ? 1 : 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    std::uint8_t& channel = channels[i / digitsPerChannel];
    // A short digit is doubled by 0x11: 8 gives 0x88, 136. In the long form the first digit moves
    // up as the second arrives: "80" gives 8, then 8 << 4 | 0, 128.
    channel = static_cast<std::uint8_t>(shortForm ? digit * 0x11 : channel << 4 | digit);
  }
  return PreviewColor({channels[0], channels[1], channels[2]});
}

std::optional<TColor> ParseColour(std::string_view text) {
  text = Trimmed(text);
  if (const std::optional<TColor> colour = ParseWebColour(text)) return colour;
  if (const std::optional<TColor> colour = NamedColour(text)) return colour;
  return ReadColourFunction(text).colour;
}

std::string NotAColourMessage(std::string_view text) {
  text = Trimmed(text);
  const std::string quoted = Quoted(text);
  if (text.find_first_of("()") != std::string_view::npos) return quoted + ReadColourFunction(text).complaint;
  if (const std::string_view opacity = OpacityDigits(text); !opacity.empty()) {
    // As many f's as the text has opacity digits: one for "#1234", two for "#11223344".
    return quoted + " is partly transparent, but colours here are opaque: give an opacity of " +
           std::string(opacity.size(), 'f') + ", or none";
  }
  if (IsNamed(text, "transparent") || IsNamed(text, "currentcolor")) {
    return quoted + " has no colour of its own" + std::string(kColourForms);
  }
  // all_of holds for no characters at all, so without the test for empty a blank text would be
  // called an unknown name.
  const bool nameLike = !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  });
  return (nameLike ? "unknown colour name " + quoted : quoted + " is not a colour") + std::string(kColourForms);
}

}  // namespace tintwright
