// Colours and stop lists as a person types them: hex, #RGB, CSS names, CSS's colour functions,
// positions.
// - The parser takes exactly the grammar the help and the manual page give, which a reader in
//   this file models: stops separated by commas outside parentheses, spaces or tabs around
//   each, a colour (#RRGGBB, RRGGBB, #RGB in either case, a CSS name in any case, or rgb(),
//   hsl(), oklab() or oklch() as CSS writes them) and, after a space past the colour's
//   parentheses, a position from 0% to 100% with at most two decimals; given positions may
//   not decrease.
// - A colour function's channels are within half a step of the model's, worked out in doubles
//   from the numbers as strtod reads them: clipped and rounded to the nearest.
// - An error is one line with no raw control character; success leaves no error; a colour
//   refused in a list is named whole, as it is refused alone.
// - Each colour written as #RRGGBB, and each stop with its position, reads back to itself.
// - Laid over a line in any space and hue mode: stops stand on letters in order within the
//   line; a letter that is the last stop's of several (the first letter aside) takes its
//   colour; letters before the first stop's letter take its colour, after the last stop's the
//   last's.
// Input: byte 0 the space and hue mode, bytes 1-2 the letter count, the rest the stop list.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "markup/colour/ColourConversion.h"
#include "markup/colour/ColourStops.h"
#include "markup/colour/NamedColours.h"
#include "markup/colour/WebColour.h"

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

// Channels from 0 to 255, unrounded.
using Channels = std::array<double, 3>;

Channels ChannelsOf(TColor colour) { return {double(RedOf(colour)), double(GreenOf(colour)), double(BlueOf(colour))}; }

// A number of a colour function: a sign, digits with at most one point and a digit last, read
// by strtod, then "", "%" or "deg" in any case (returned in lower case).
struct ModelNumber {
  double value;
  std::string unit;
};

std::optional<ModelNumber> ReadModelNumber(std::string_view word) {
  std::size_t end = word.starts_with('+') || word.starts_with('-') ? 1 : 0;
  const std::size_t first = end;
  while (end < word.size() && (IsDigit(word[end]) || (word[end] == '.' && word.substr(first, end - first).find('.') ==
                                                                              std::string_view::npos))) {
    ++end;
  }
  if (end == first || !IsDigit(word[end - 1])) return std::nullopt;
  ModelNumber number{std::strtod(std::string(word.substr(0, end)).c_str(), nullptr), ""};
  number.value = std::clamp(number.value, -1e6, 1e6);  // the manual page's bound
  for (char ch : word.substr(end)) number.unit += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch | 0x20 : ch);
  if (number.unit != "" && number.unit != "%" && number.unit != "deg") return std::nullopt;
  return number;
}

// The arguments' shape: each run of characters other than blanks, commas and slashes a word,
// then commas and slashes kept, blanks between two words kept as one space and the rest
// dropped: "w w w", "w w w/w", "w,w,w" or "w,w,w,w", or nothing.
std::optional<std::vector<std::string_view>> ModelArguments(std::string_view inside, bool& commas, bool& alpha) {
  std::vector<std::string_view> words;
  std::string shape;
  bool blank = false;
  for (std::size_t i = 0; i < inside.size();) {
    const char ch = inside[i];
    if (IsBlank(ch)) {
      blank = true;
      ++i;
      continue;
    }
    if (ch == ',' || ch == '/') {
      shape += ch;
      ++i;
    } else {
      if (blank && !shape.empty() && shape.back() == 'w') shape += ' ';
      const std::size_t end = std::min(inside.find_first_of(" \t,/", i), inside.size());
      words.push_back(inside.substr(i, end - i));
      shape += 'w';
      i = end;
    }
    blank = false;
  }
  commas = shape == "w,w,w" || shape == "w,w,w,w";
  alpha = shape == "w w w/w" || shape == "w,w,w,w";
  if (!commas && !alpha && shape != "w w w") return std::nullopt;
  return words;
}

// A colour function as the help and the manual page give it.
std::optional<Channels> ModelFunction(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || !text.ends_with(')')) return std::nullopt;
  std::string name;
  for (char ch : text.substr(0, open)) name += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch | 0x20 : ch);
  if (name == "rgba") name = "rgb";
  if (name == "hsla") name = "hsl";
  // The units each argument takes: n a number, p a percentage, d degrees.
  std::array<std::string_view, 3> units;
  if (name == "rgb" || name == "oklab")
    units = {"np", "np", "np"};
  else if (name == "hsl")
    units = {"nd", "np", "np"};
  else if (name == "oklch")
    units = {"np", "np", "nd"};
  else
    return std::nullopt;
  const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  if (inside.find_first_of("()") != std::string_view::npos) return std::nullopt;
  bool commas = false, alpha = false;
  const auto words = ModelArguments(inside, commas, alpha);
  if (!words || (commas && (name == "oklab" || name == "oklch"))) return std::nullopt;
  if (commas && name == "hsl") units = {"nd", "p", "p"};
  std::array<ModelNumber, 4> v;
  for (std::size_t j = 0; j < words->size(); ++j) {
    const std::optional<ModelNumber> number = ReadModelNumber((*words)[j]);
    if (!number) return std::nullopt;
    v[j] = *number;
    const char unit = v[j].unit.empty() ? 'n' : v[j].unit == "%" ? 'p' : 'd';
    if ((j == 3 ? std::string_view("np") : units[j]).find(unit) == std::string_view::npos) return std::nullopt;
  }
  if (commas && name == "rgb" && (v[0].unit != v[1].unit || v[1].unit != v[2].unit)) return std::nullopt;
  if (alpha && v[3].value < (v[3].unit == "%" ? 100 : 1)) return std::nullopt;
  const auto scaled = [](const ModelNumber& n, double whole) {
    return n.unit == "%" ? n.value * whole / 100 : n.value;
  };
  Coords rgb;
  if (name == "rgb") {
    for (std::size_t c = 0; c < 3; ++c) rgb[c] = scaled(v[c], 255) / 255;
  } else if (name == "hsl") {
    rgb = SrgbFromHsl({v[0].value, std::max(v[1].value, 0.0) / 100, v[2].value / 100});
  } else {
    const double l = std::clamp(scaled(v[0], 1), 0.0, 1.0);
    rgb = name == "oklab" ? SrgbFromOklab({l, scaled(v[1], 0.4), scaled(v[2], 0.4)})
                          : SrgbFromOklab(OklabFromOklch({l, std::max(scaled(v[1], 0.4), 0.0), v[2].value}));
  }
  Channels channels;
  for (std::size_t c = 0; c < 3; ++c) channels[c] = std::clamp(rgb[c], 0.0, 1.0) * 255;
  return channels;
}

// A colour as the grammar has it; the set of names is the engine's, in lower case.
std::optional<Channels> ModelColour(std::string_view word) {
  word = Stripped(word);
  std::string_view digits = word;
  const bool hash = digits.starts_with('#');
  if (hash) digits.remove_prefix(1);
  // An opacity, after a '#', reads only when full: the markup is opaque.
  if (hash && (digits.size() == 4 || digits.size() == 8)) {
    const std::string_view opacity = digits.substr(digits.size() == 4 ? 3 : 6);
    for (char ch : opacity) {
      if (HexValue(ch) != 15) return std::nullopt;
    }
    digits.remove_suffix(opacity.size());
  }
  if (digits.size() == 6 || (hash && digits.size() == 3)) {
    int channel[3] = {};
    bool hex = true;
    for (std::size_t i = 0; i < digits.size(); ++i) hex = hex && HexValue(digits[i]) >= 0;
    if (hex) {
      for (int c = 0; c < 3; ++c) {
        channel[c] =
            digits.size() == 3 ? HexValue(digits[c]) * 17 : HexValue(digits[2 * c]) * 16 + HexValue(digits[2 * c + 1]);
      }
      return Channels{double(channel[0]), double(channel[1]), double(channel[2])};
    }
  }
  if (word.find('(') != std::string_view::npos) return ModelFunction(word);
  std::string lower;
  for (char ch : word) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) return std::nullopt;
    lower += static_cast<char>(ch | 0x20);
  }
  if (lower.empty()) return std::nullopt;
  const std::optional<TColor> named = NamedColour(lower);
  return named ? std::optional(ChannelsOf(*named)) : std::nullopt;
}

// Whether colour is the model's, rounded to the nearest (a tie either way, for the last bits
// of the doubles on the way).
bool Rounds(TColor colour, const Channels& model) {
  const Channels got = ChannelsOf(colour);
  for (std::size_t c = 0; c < 3; ++c) {
    if (std::abs(got[c] - model[c]) > 0.5 + 1e-6) return false;
  }
  return true;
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

struct ModelStop {
  Channels colour;
  std::optional<std::uint32_t> position;
};

// The stops, or where the list went wrong: the colour refused, as the list has it, if that was it.
struct ModelList {
  std::optional<std::vector<ModelStop>> stops;
  std::optional<std::string_view> refusedColour;
};

ModelList ModelStops(std::string_view text) {
  std::vector<ModelStop> stops;
  std::optional<std::uint32_t> last;
  std::size_t begin = 0;
  while (true) {
    // A comma outside parentheses ends a stop.
    std::size_t end = begin;
    for (int depth = 0; end < text.size() && !(depth == 0 && text[end] == ','); ++end) {
      if (text[end] == '(') ++depth;
      if (text[end] == ')' && depth > 0) --depth;
    }
    const std::string_view item = Stripped(text.substr(begin, end - begin));
    // The colour runs to the first blank after its last parenthesis closed, or with one left
    // open to the end.
    std::size_t blank = 0;
    int depth = 0;
    for (std::size_t i = 0; i < item.size(); ++i) {
      if (item[i] == '(') ++depth;
      if (item[i] == ')' && depth > 0 && --depth == 0) blank = i;
    }
    if (depth > 0) blank = item.size();
    while (blank < item.size() && !IsBlank(item[blank])) ++blank;
    const std::string_view colourText = item.substr(0, blank);
    const std::optional<Channels> colour = ModelColour(colourText);
    if (!colour) return {std::nullopt, colourText};
    ModelStop stop{*colour, {}};
    if (blank < item.size()) {
      stop.position = ModelPosition(Stripped(item.substr(blank)));
      if (!stop.position || (last && *last > *stop.position)) return {};
      last = stop.position;
    }
    stops.push_back(stop);
    if (end == text.size()) return {stops, {}};
    begin = end + 1;
  }
}

bool Agree(const std::vector<ColourStop>& parsed, const std::vector<ModelStop>& model) {
  if (parsed.size() != model.size()) return false;
  for (std::size_t j = 0; j < parsed.size(); ++j) {
    if (parsed[j].position != model[j].position || !Rounds(parsed[j].colour, model[j].colour)) return false;
  }
  return true;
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
  const std::optional<Channels> modelColour = ModelColour(text);
  Check(colour.has_value() == modelColour.has_value(), "a colour taken or refused otherwise than the grammar says");
  if (colour) {
    Check(Rounds(*colour, *modelColour), "a colour read otherwise than the grammar says");
    Check(ParseColour("#" + HexOf(*colour)) == colour, "a colour written as #RRGGBB reads back otherwise");
  } else {
    Check(fuzz::IsPlainLine(NotAColourMessage(text)), "a colour's error with a raw control byte or a line break");
  }

  const ParsedStops parsed = ParseColourStops(text);
  const ModelList model = ModelStops(text);
  Check(parsed.error.empty() != parsed.stops.empty(), "either stops or an error");
  Check(parsed.error.empty() == model.stops.has_value(),
        "a stop list taken or refused otherwise than the grammar says");
  if (!model.stops) {
    Check(fuzz::IsPlainLine(parsed.error), "a stop list's error with a raw control byte or a line break");
    Check(!model.refusedColour || parsed.error == NotAColourMessage(*model.refusedColour),
          "a colour refused in a list otherwise than alone");
    return 0;
  }
  Check(Agree(parsed.stops, *model.stops), "stops read otherwise than the grammar says");
  std::string written;
  for (const ColourStop& stop : parsed.stops) written += (written.empty() ? "" : ",") + Written(stop);
  Check(ParseColourStops(written).stops == parsed.stops, "stops written out read back otherwise");

  if (parsed.stops.size() >= 2)
    CheckLaidOver(parsed.stops, data[0], 1 + (data[1] | (std::size_t{data[2]} << 8)) % 1200);
  return 0;
}
