#include "markup/colour/ColourFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "markup/colour/ColourConversion.h"
#include "markup/core/Names.h"

namespace tintwright {

namespace {

enum class Family { Rgb, Hsl, Oklab, Oklch };

struct FunctionName {
  std::string_view name;
  Family family;
};

constexpr std::array<FunctionName, 6> kFunctions{{
    {"rgb", Family::Rgb},
    {"rgba", Family::Rgb},
    {"hsl", Family::Hsl},
    {"hsla", Family::Hsl},
    {"oklab", Family::Oklab},
    {"oklch", Family::Oklch},
}};

// The forms each family takes, for its messages; indexed by Family.
constexpr std::array<std::string_view, 4> kForms{{
    "rgb(R G B) or rgb(R, G, B), with numbers from 0 to 255 or percentages",
    "hsl(H S L) or hsl(H, S%, L%), with H in degrees",
    "oklab(L A B), with L from 0 to 1 or a percentage",
    "oklch(L C H), with L from 0 to 1 or a percentage and H in degrees",
}};

constexpr std::string_view kNotAColour = " is not a colour";
constexpr std::string_view kUnclosed = " has no closing parenthesis";
constexpr std::string_view kTransparent =
    " is partly transparent, which markup cannot show: leave the alpha out, or give 1 or 100%";

// Numbers past this count as this: every colour stays finite through the conversions, whose
// cubes and powers a number near the top of a double's range would overflow.
constexpr double kLargest = 1e6;

enum class Unit { Number, Percent, Degrees };

struct Value {
  double number;
  Unit unit;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A CSS number without an exponent, [+-]? (D+ | D* '.' D+), then "", "%" or "deg" in any case.
// The digits are read into one integer and divided once by a power of ten, so that every number
// of up to 15 significant digits and 22 decimals is the double nearest it; digits past the 19th
// are dropped, which changes no colour.
std::optional<Value> ReadValue(std::string_view token) {
  std::size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) ++i;
  std::uint64_t digits = 0;
  int significant = 0, wholeDigits = 0, decimals = 0;  // wholeDigits: from the first not 0
  bool point = false, any = false;
  for (; i < token.size(); ++i) {
    const char ch = token[i];
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(ch)) break;
    any = true;
    if (significant == 19) {  // as many as the integer holds; the rest change no colour
      if (!point) ++wholeDigits;
      continue;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
    if (digits != 0) ++significant;
    if (point) ++decimals;
    else if (digits != 0) ++wholeDigits;
  }
  if (!any || (point && !IsDigit(token[i - 1]))) return std::nullopt;
  const std::string_view unit = token.substr(i);
  Value value{0, Unit::Number};
  if (unit == "%") value.unit = Unit::Percent;
  else if (IsNamed(unit, "deg")) value.unit = Unit::Degrees;
  else if (!unit.empty()) return std::nullopt;

  if (wholeDigits > 7) {
    value.number = kLargest;
  } else {
    double scale = 1;
    for (int d = 0; d < decimals && scale < 1e300; ++d) scale *= 10;
    value.number = std::min(static_cast<double>(digits) / scale, kLargest);
  }
  if (negative) value.number = -value.number;
  return value;
}

// The three values between the parentheses and the alpha after them, if any: space-separated
// with an optional "/ A", or, in the forms that have them, separated by commas with an optional
// fourth.
struct Arguments {
  std::array<std::string_view, 3> values;
  std::string_view alpha;  // empty when none is given
  bool commas = false;
};

std::optional<Arguments> SplitArguments(std::string_view inside) {
  Arguments args;
  args.commas = inside.find(',') != std::string_view::npos;
  std::array<std::string_view, 4> parts;
  std::size_t count = 0;
  if (args.commas) {
    for (std::size_t begin = 0;;) {
      const std::size_t comma = inside.find(',', begin);
      if (count == parts.size()) return std::nullopt;
      parts[count++] = Trimmed(inside.substr(begin, comma - begin));
      if (comma == std::string_view::npos) break;
      begin = comma + 1;
    }
  } else {
    const std::size_t slash = inside.find('/');
    std::string_view values = inside.substr(0, slash);
    while (!(values = Trimmed(values)).empty()) {
      if (count == 3) return std::nullopt;
      std::size_t end = 0;
      while (end < values.size() && !IsBlank(values[end])) ++end;
      parts[count++] = values.substr(0, end);
      values.remove_prefix(end);
    }
    if (slash != std::string_view::npos) {
      if (count != 3) return std::nullopt;
      parts[count++] = Trimmed(inside.substr(slash + 1));
    }
  }
  if (count < 3) return std::nullopt;
  for (std::size_t j = 0; j < count; ++j) {
    if (parts[j].empty() || parts[j].find_first_of(" \t/") != std::string_view::npos) return std::nullopt;
  }
  args.values = {parts[0], parts[1], parts[2]};
  if (count == 4) args.alpha = parts[3];
  return args;
}

// Which units each of a family's three values may have, without commas and with them.
struct Allowed {
  bool number, percent, degrees;
};
constexpr Allowed kLength{true, true, false};  // a number or a percentage
constexpr Allowed kHue{true, false, true};
constexpr Allowed kPercent{false, true, false};

bool Takes(const Allowed& allowed, Unit unit) {
  return unit == Unit::Number ? allowed.number : unit == Unit::Percent ? allowed.percent : allowed.degrees;
}

std::array<Allowed, 3> AllowedUnits(Family family, bool commas) {
  switch (family) {
    case Family::Rgb: return {kLength, kLength, kLength};
    case Family::Hsl: return commas ? std::array{kHue, kPercent, kPercent} : std::array{kHue, kLength, kLength};
    case Family::Oklab: return {kLength, kLength, kLength};
    case Family::Oklch: return {kLength, kLength, kHue};
  }
  return {};
}

// The colour of a family's three values, each already of a unit it takes.
Components ColourOf(Family family, const std::array<Value, 3>& v) {
  const auto fraction = [](const Value& value, double whole) {  // whole: what 100% stands for
    return value.unit == Unit::Percent ? value.number / 100 * whole : value.number;
  };
  // CSS clamps these when it reads them; what lies outside sRGB is clipped on the way out.
  const auto lightness = [&](const Value& value) { return std::clamp(fraction(value, 1), 0.0, 1.0); };
  switch (family) {
    case Family::Rgb: {
      Coords rgb;
      for (std::size_t c = 0; c < 3; ++c) rgb[c] = v[c].unit == Unit::Percent ? v[c].number / 100 : v[c].number / 255;
      return ComponentsFromSrgb(rgb);
    }
    case Family::Hsl:  // S and L as numbers are percentages without the sign
      return ComponentsFromSrgb(SrgbFromHsl({v[0].number, std::max(v[1].number, 0.0) / 100, v[2].number / 100}));
    case Family::Oklab:
      return ComponentsFromSrgb(SrgbFromOklab({lightness(v[0]), fraction(v[1], 0.4), fraction(v[2], 0.4)}));
    case Family::Oklch: {
      // A hue and the same hue a turn away are one colour to the last bit.
      const double hue = std::fmod(v[2].number, 360);
      return ComponentsFromSrgb(
          SrgbFromOklab(OklabFromOklch({lightness(v[0]), std::max(fraction(v[1], 0.4), 0.0), hue < 0 ? hue + 360 : hue})));
    }
  }
  return {};
}

}  // namespace

FunctionColour ReadColourFunction(std::string_view text) {
  const std::size_t open = text.find('(');
  const FunctionName* function = nullptr;
  for (const FunctionName& entry : kFunctions) {
    if (open != std::string_view::npos && IsNamed(text.substr(0, open), entry.name)) function = &entry;
  }
  if (function == nullptr) return {std::nullopt, " is not a colour" + std::string(kColourForms)};
  const Family family = function->family;
  const auto refused = [family](std::string_view why) {
    return FunctionColour{std::nullopt, std::string(why) + ": give " + std::string(kForms[static_cast<std::size_t>(family)])};
  };
  if (text.back() != ')') return refused(text.find(')', open) == std::string_view::npos ? kUnclosed : kNotAColour);
  const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  if (inside.find_first_of("()") != std::string_view::npos) return refused(kNotAColour);
  const std::optional<Arguments> args = SplitArguments(inside);
  if (!args || (args->commas && (family == Family::Oklab || family == Family::Oklch))) return refused(kNotAColour);
  const std::array<Allowed, 3> allowed = AllowedUnits(family, args->commas);
  std::array<Value, 3> values;
  for (std::size_t c = 0; c < 3; ++c) {
    const std::optional<Value> value = ReadValue(args->values[c]);
    if (!value || !Takes(allowed[c], value->unit)) return refused(kNotAColour);
    values[c] = *value;
  }
  // With commas, rgb() takes numbers or percentages, not both.
  if (args->commas && family == Family::Rgb && (values[0].unit != values[1].unit || values[1].unit != values[2].unit)) {
    return refused(kNotAColour);
  }
  if (!args->alpha.empty()) {
    const std::optional<Value> alpha = ReadValue(args->alpha);
    if (!alpha || !Takes(kLength, alpha->unit)) return refused(kNotAColour);
    if (alpha->number < (alpha->unit == Unit::Percent ? 100 : 1)) return {std::nullopt, std::string(kTransparent)};
  }
  return {PreviewColor(ColourOf(family, values)), {}};
}

}  // namespace tintwright
