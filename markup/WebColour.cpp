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
  const bool shortForm = hash && text.size() == 3;
  if (text.size() != 6 && !shortForm) return std::nullopt;
  TColor rgb = 0;
  for (char ch : text) {
    const int digit = HexDigit(ch);
    if (digit < 0) return std::nullopt;
    rgb = (rgb << (shortForm ? 8 : 4)) | static_cast<TColor>(shortForm ? digit * 0x11 : digit);
  }
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace tintwright
