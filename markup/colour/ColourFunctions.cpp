#include "markup/colour/ColourFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "markup/colour/ColourConversion.h"
#include "markup/colour/ColourSpace.h"
#include "markup/core/Names.h"

namespace tintwright {

namespace {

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
    if (point)
      ++decimals;
    else if (digits != 0)
      ++wholeDigits;
  }
  if (!any || (point && !IsDigit(token[i - 1]))) return std::nullopt;
  const std::string_view unit = token.substr(i);
  Value value{0, Unit::Number};
  if (unit == "%")
    value.unit = Unit::Percent;
  else if (IsNamed(unit, "deg"))
    value.unit = Unit::Degrees;
  else if (!unit.empty())
    return std::nullopt;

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

constexpr CssUnits kAlphaUnits{true, true, false};

bool Takes(const CssUnits& allowed, Unit unit) {
  return unit == Unit::Number ? allowed.number : unit == Unit::Percent ? allowed.percent : allowed.degrees;
}

// The colour of a space's three values, each already of a unit it takes; what lies outside
// sRGB is clipped on the way out.
Components ColourOf(const ColourSpaceName& space, const std::array<Value, 3>& v) {
  Coords coords;
  for (std::size_t c = 0; c < 3; ++c) {
    const CssArgument& argument = space.arguments[c];
    const double read =
        v[c].unit == Unit::Percent ? v[c].number / 100 * argument.percentOf : v[c].number / argument.numberPer;
    coords[c] = std::clamp(read, argument.least, argument.most);
  }
  if (space.hue >= 0) {
    // A hue and the same hue a turn away are one colour to the last bit.
    double& hue = coords[static_cast<std::size_t>(space.hue)];
    hue = std::fmod(hue, 360);
    if (hue < 0) hue += 360;
  }
  return ComponentsFromSrgb(space.toSrgb(coords));
}

bool NamesFunction(std::string_view name, const ColourSpaceName& space) {
  return IsNamed(name, space.function) || (!space.otherFunction.empty() && IsNamed(name, space.otherFunction));
}

}  // namespace

FunctionColour ReadColourFunction(std::string_view text) {
  const std::size_t open = text.find('(');
  const ColourSpaceName* found = nullptr;
  for (const ColourSpaceName& entry : ColourSpaceNames()) {
    if (open != std::string_view::npos && NamesFunction(text.substr(0, open), entry)) found = &entry;
  }
  if (found == nullptr) return {std::nullopt, " is not a colour" + std::string(kColourForms)};
  const ColourSpaceName& space = *found;
  const auto refused = [&space](std::string_view why) {
    return FunctionColour{std::nullopt, std::string(why) + ": give " + std::string(space.forms)};
  };
  if (text.back() != ')') return refused(text.find(')', open) == std::string_view::npos ? kUnclosed : kNotAColour);
  const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  if (inside.find_first_of("()") != std::string_view::npos) return refused(kNotAColour);
  const std::optional<Arguments> args = SplitArguments(inside);
  if (!args || (args->commas && !space.takesCommas)) return refused(kNotAColour);
  std::array<Value, 3> values;
  for (std::size_t c = 0; c < 3; ++c) {
    const CssArgument& argument = space.arguments[c];
    const std::optional<Value> value = ReadValue(args->values[c]);
    if (!value || !Takes(args->commas ? argument.commaUnits : argument.units, value->unit)) return refused(kNotAColour);
    values[c] = *value;
  }
  if (args->commas && space.commasTakeOneUnit &&
      (values[0].unit != values[1].unit || values[1].unit != values[2].unit)) {
    return refused(kNotAColour);
  }
  if (!args->alpha.empty()) {
    const std::optional<Value> alpha = ReadValue(args->alpha);
    if (!alpha || !Takes(kAlphaUnits, alpha->unit)) return refused(kNotAColour);
    if (alpha->number < (alpha->unit == Unit::Percent ? 100 : 1)) return {std::nullopt, std::string(kTransparent)};
  }
  return {PreviewColor(ColourOf(space, values)), {}};
}

}  // namespace tintwright
