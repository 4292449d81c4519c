/*
 * Turns a web hex colour into a TColor, refusing the whole text on a wrong length or a non-hex
 * character.
 */
#include "markup/WebColour.h"

namespace tintwright {

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<TColor> ParseWebColour(std::string_view text) {
  const bool hash = !text.empty() && text.front() == '#';
  if (hash) text.remove_prefix(1);
  // Three digits count only after '#': "abc" alone is refused.
  const bool shortForm = hash && text.size() == 3;
  if (text.size() != 6 && !shortForm) return std::nullopt;
  std::uint8_t channels[3] = {};
  const std::size_t digitsPerChannel = shortForm ? 1 : 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    std::uint8_t& channel = channels[i / digitsPerChannel];
    // Short form: 'a' gives 10 * 0x11 = 0xAA. Long form: "a5" makes 0x0A, then 0xA5.
    channel = static_cast<std::uint8_t>(shortForm ? digit * 0x11 : channel << 4 | digit);
  }
  return PreviewColor({channels[0], channels[1], channels[2]});
}

}  // namespace tintwright
