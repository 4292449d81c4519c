// Colours and stop lists as a person types them: hex, #RGB, CSS names, positions.
// - The parser takes exactly the grammar the help and the manual page give, which a reader in
//   this file models: stops separated by commas, spaces or tabs around each, a colour (#RRGGBB,
//   RRGGBB, #RGB in either case, or a CSS name in any case) and, after a space, a position
//   from 0% to 100% with at most two decimals; given positions may not decrease.
// - An error is one line with no raw control character; success leaves no error.
// - Each colour written as #RRGGBB, and each stop with its position, reads back to itself.
// - Laid over a line in any space and hue mode: stops stand on letters in order within the
//   line; a letter that is the last stop's of several (the first letter aside) takes its
//   colour; letters before the first stop's letter take its colour, after the last stop's the
//   last's.
// Input: byte 0 the space and hue mode, bytes 1-2 the letter count, the rest the stop list.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "markup/ColourStops.h"
#include "markup/NamedColours.h"
#include "markup/WebColour.h"

namespace {

using namespace tintwright;

void Check(bool holds, const char* what) { fuzz::Check(holds, "colours", what); }

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int HexValue(char ch) {
  const std::string_view digits = "0123456789abcdef";
  const char lower = ch >= 'A' && ch <= 'F' ? static_cast<char>(ch - 'A' + 'a') : ch;
  const std::size_t at = digits.find(lower);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// A colour as the grammar has it; the set of names is the engine's, in lower case.
std::optional<TColor> ModelColour(std::string_view word) {
  std::string_view digits = word;
  const bool hash = digits.starts_with('#');
  if (hash) digits.remove_prefix(1);
  if (digits.size() == 6 || (hash && digits.size() == 3)) {
    int channel[3] = {};
    bool hex = true;
    for (std::size_t i = 0; i < digits.size(); ++i) hex = hex && HexValue(digits[i]) >= 0;
    if (hex) {
      for (int c = 0; c < 3; ++c) {
        channel[c] = digits.size() == 3 ? HexValue(digits[c]) * 17 : HexValue(digits[2 * c]) * 16 + HexValue(digits[2 * c + 1]);
      }
      return static_cast<TColor>(channel[0] | channel[1] << 8 | channel[2] << 16);
    }
  }
  std::string lower;
  for (char ch : word) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) return std::nullopt;
    lower += static_cast<char>(ch | 0x20);
  }
  return lower.empty() ? std::nullopt : NamedColour(lower);
}

// "12.5%" in hundredths of a percent: digits, a point and one or two digits if any, at least
// one digit in all, then '%', at most 100%.
std::optional<std::uint32_t> ModelPosition(std::string_view text) {
  if (!text.ends_with('%')) return std::nullopt;
  text.remove_suffix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (point != std::string_view::npos && (decimals.empty() || decimals.size() > 2)) return std::nullopt;
  if (whole.empty() && decimals.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : whole) {
    if (!IsDigit(ch)) return std::nullopt;
    value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(ch - '0'), 1000000);
  }
  for (std::size_t i = 0; i < 2; ++i) {
    const char ch = i < decimals.size() ? decimals[i] : '0';
    if (!IsDigit(ch)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  if (value > kWholeLine) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::vector<ColourStop>> ModelStops(std::string_view text) {
  std::vector<ColourStop> stops;
  std::optional<std::uint32_t> last;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = text.find(',', begin);
    const std::string_view item = Stripped(text.substr(begin, comma == std::string_view::npos ? comma : comma - begin));
    std::size_t blank = 0;
    while (blank < item.size() && !IsBlank(item[blank])) ++blank;
    const std::optional<TColor> colour = ModelColour(item.substr(0, blank));
    if (!colour) return std::nullopt;
    ColourStop stop{*colour, {}};
    if (blank < item.size()) {
      stop.position = ModelPosition(Stripped(item.substr(blank)));
      if (!stop.position || (last && *last > *stop.position)) return std::nullopt;
      last = stop.position;
    }
    stops.push_back(stop);
    if (comma == std::string_view::npos) return stops;
    begin = comma + 1;
  }
}

// A stop as a person could write it back: #RRGGBB, then its position with two decimals.
std::string Written(const ColourStop& stop) {
  std::string text = "#" + HexOf(stop.colour);
  if (stop.position) {
    char position[16];
    std::snprintf(position, sizeof position, " %u.%02u%%", *stop.position / 100, *stop.position % 100);
    text += position;
  }
  return text;
}

void CheckLaidOver(const std::vector<ColourStop>& stops, std::uint8_t mode, std::size_t n) {
  const Gradient gradient{stops, static_cast<ColourSpace>(mode % 4), static_cast<HueMode>(mode / 4 % 4)};
  const std::vector<std::size_t> at = StopLetters(gradient.stops, n);
  const std::vector<Components> colours = LetterColours(gradient, n);
  Check(colours.size() == n, "one colour per letter");
  const std::size_t k = at.size() - 1;
  for (std::size_t j = 0; j <= k; ++j) {
    Check(at[j] < n && (j == 0 || at[j - 1] <= at[j]), "stops out of order or off the line");
    const bool lastOnItsLetter = j == k || at[j + 1] > at[j];
    if (lastOnItsLetter && at[j] > 0) {
      Check(colours[at[j]] == ComponentsOf(gradient.stops[j].colour), "a stop's letter without its colour");
    }
  }
  for (std::size_t i = 0; i < at[0]; ++i) {
    Check(colours[i] == ComponentsOf(gradient.stops[0].colour), "a letter before the first stop");
  }
  for (std::size_t i = at[k] + 1; i < n; ++i) {
    Check(colours[i] == ComponentsOf(gradient.stops[k].colour), "a letter after the last stop");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

  // One colour alone, as --from and --to take it.
  const std::optional<TColor> colour = ParseColour(text);
  Check(colour == ModelColour(text), "a colour read otherwise than the grammar says");
  if (colour) {
    Check(ParseColour("#" + HexOf(*colour)) == colour, "a colour written as #RRGGBB reads back otherwise");
  } else {
    Check(fuzz::IsPlainLine(NotAColourMessage(text)), "a colour's error with a raw control byte or a line break");
  }

  const ParsedStops parsed = ParseColourStops(text);
  const std::optional<std::vector<ColourStop>> model = ModelStops(text);
  Check(parsed.error.empty() != parsed.stops.empty(), "either stops or an error");
  Check(parsed.error.empty() == model.has_value(), "a stop list taken or refused otherwise than the grammar says");
  if (!model) {
    Check(fuzz::IsPlainLine(parsed.error), "a stop list's error with a raw control byte or a line break");
    return 0;
  }
  Check(parsed.stops == *model, "stops read otherwise than the grammar says");
  std::string written;
  for (const ColourStop& stop : parsed.stops) written += (written.empty() ? "" : ",") + Written(stop);
  Check(ParseColourStops(written).stops == parsed.stops, "stops written out read back otherwise");

  if (parsed.stops.size() >= 2) CheckLaidOver(parsed.stops, data[0], 1 + (data[1] | (std::size_t{data[2]} << 8)) % 1200);
  return 0;
}
