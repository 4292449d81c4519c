#include "markup/colour/ColourStops.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

#include "markup/colour/ColourConversion.h"
#include "markup/colour/WebColour.h"
#include "markup/core/Quoting.h"

namespace tintwright {

namespace {

// Wide enough for a position's numerator times twice the letter span whatever the stop count.
__extension__ typedef unsigned __int128 Wide;

// A stop's place as an exact fraction of the line: numerator / denominator, in hundredths of a
// percent.
struct Place {
  std::uint64_t numerator;
  std::uint64_t denominator;
  friend bool operator==(const Place& a, const Place& b) {
    return Wide{a.numerator} * b.denominator == Wide{b.numerator} * a.denominator;
  }
};

// Gives each stop without a position its place evenly between the nearest stops with one,
// the first stop defaulting to 0% and the last to 100%. A position past 100%, or below one
// before it, is taken as the nearest it may be, as CSS gradients do, so that no stop can fall
// off the line whoever built the list.
std::vector<Place> Places(std::span<const ColourStop> stops) {
  assert(!stops.empty());
  const std::size_t k = stops.size() - 1;
  const auto given = [&](std::size_t j) -> std::optional<std::uint32_t> {
    if (stops[j].position) return stops[j].position;
    if (j == 0) return 0;
    if (j == k) return kWholeLine;
    return std::nullopt;
  };
  std::vector<Place> places(stops.size());
  std::size_t before = 0;  // the last stop with a position
  places[0] = {std::min<std::uint64_t>(*given(0), kWholeLine), 1};
  for (std::size_t j = 1; j <= k; ++j) {
    if (!given(j)) continue;
    const std::uint64_t from = places[before].numerator, gaps = j - before;
    const std::uint64_t at = std::clamp<std::uint64_t>(*given(j), from, kWholeLine);
    for (std::size_t between = before + 1; between < j; ++between) {
      places[between] = {from * gaps + (at - from) * (between - before), gaps};
    }
    places[j] = {at, 1};
    before = j;
  }
  return places;
}

// round(place * (letterCount - 1) / kWholeLine), halves up.
std::size_t LetterOf(const Place& place, std::size_t letterCount) {
  const Wide scale = Wide{place.denominator} * kWholeLine;
  return static_cast<std::size_t>((2 * Wide{place.numerator} * (letterCount - 1) + scale) / (2 * scale));
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Where the stop that starts at begin ends: at the next comma outside parentheses, so that
// rgb(1, 2, 3) is one stop, or at the end of the list. An unclosed parenthesis runs to the end,
// and the stop is refused whole.
std::size_t StopEnd(std::string_view text, std::size_t begin) {
  std::size_t depth = 0;
  for (std::size_t i = begin; i < text.size(); ++i) {
    if (text[i] == '(')
      ++depth;
    else if (text[i] == ')' && depth > 0)
      --depth;
    else if (text[i] == ',' && depth == 0)
      return i;
  }
  return text.size();
}

// Where a stop's colour ends and its position begins: at the first space or tab after the
// colour's last closing parenthesis, so that the spaces of rgb(255 0 0) 25% stay the colour's,
// and rgb (1 2 3) is refused whole rather than read as "rgb" at "(1 2 3)". An unclosed
// parenthesis leaves the whole stop to the colour.
std::size_t ColourEnd(std::string_view item) {
  std::size_t depth = 0, from = 0;
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (item[i] == '(')
      ++depth;
    else if (item[i] == ')' && depth > 0 && --depth == 0)
      from = i;
  }
  if (depth > 0) return item.size();
  return std::min(item.find_first_of(" \t", from), item.size());
}

// "25%", "12.5%", "0.25%": hundredths of a percent, at most kWholeLine.
std::optional<std::uint32_t> ParsePercent(std::string_view text) {
  if (text.size() < 2 || text.back() != '%') return std::nullopt;
  text.remove_suffix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if ((whole.empty() && decimals.empty()) || decimals.size() > 2 ||
      (point != std::string_view::npos && decimals.empty())) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (char ch : whole) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(ch - '0');
    if (value > 100) return std::nullopt;
  }
  std::uint32_t hundredths = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const char ch = i < decimals.size() ? decimals[i] : '0';
    if (ch < '0' || ch > '9') return std::nullopt;
    hundredths = hundredths * 10 + static_cast<std::uint32_t>(ch - '0');
  }
  value = value * 100 + hundredths;
  if (value > kWholeLine) return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::size_t> StopLetters(std::span<const ColourStop> stops, std::size_t letterCount) {
  assert(letterCount >= 1);
  std::vector<std::size_t> letters;
  letters.reserve(stops.size());
  for (const Place& place : Places(stops)) letters.push_back(LetterOf(place, letterCount));
  return letters;
}

std::vector<Components> LetterColours(const Gradient& gradient, std::size_t letterCount) {
  const std::span<const ColourStop> stops = gradient.stops;
  assert(stops.size() >= 2);
  std::vector<Components> colours(letterCount);
  if (letterCount == 0) return colours;
  const std::vector<Place> places = Places(stops);
  std::vector<std::size_t> at;
  for (const Place& place : places) at.push_back(LetterOf(place, letterCount));
  const std::size_t k = stops.size() - 1;

  std::fill(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(at[0]) + 1, ComponentsOf(stops[0].colour));
  for (std::size_t j = 1; j <= k; ++j) {
    if (at[j - 1] < at[j]) {
      ColourRun(stops[j - 1].colour, stops[j].colour, at[j] - at[j - 1] + 1, gradient.space, gradient.hue,
                &colours[at[j - 1]]);
    } else {
      colours[at[j]] = ComponentsOf(stops[j].colour);
    }
  }
  std::fill(colours.begin() + static_cast<std::ptrdiff_t>(at[k]) + 1, colours.end(), ComponentsOf(stops[k].colour));
  // Stops that only round onto the first letter, with few letters, leave it the first stop's.
  if (at[0] == 0) {
    std::size_t edge = 0;
    while (edge < k && places[edge + 1] == places[0]) ++edge;
    colours[0] = ComponentsOf(stops[edge].colour);
  }
  return colours;
}

std::vector<Components> LetterColours(std::span<const TColor> stops, std::size_t letterCount) {
  return LetterColours(GradientThrough(stops), letterCount);
}

TColor ColourAfterStop(const Gradient& gradient, std::size_t index) {
  assert(index < gradient.stops.size());
  const TColor before = gradient.stops[index].colour;
  if (index + 1 == gradient.stops.size()) return before;
  Components run[3];
  ColourRun(before, gradient.stops[index + 1].colour, 3, gradient.space, gradient.hue, run);
  return PreviewColor(run[1]);
}

Gradient GradientThrough(std::span<const TColor> colours) {
  Gradient gradient;
  gradient.stops.clear();
  for (TColor colour : colours) gradient.stops.push_back({colour, {}});
  return gradient;
}

std::size_t StopLetter(std::size_t j, std::size_t k, std::size_t letterCount) {
  assert(k >= 1 && j <= k && letterCount >= 1);
  return (2 * j * (letterCount - 1) + k) / (2 * k);
}

ParsedStops ParseColourStops(std::string_view text) {
  ParsedStops parsed;
  std::optional<std::uint32_t> lastPosition;
  std::string_view lastPositionText;  // as written, for the message
  for (std::size_t begin = 0;;) {
    const std::size_t end = StopEnd(text, begin);
    const std::string_view item = Trimmed(text.substr(begin, end - begin));
    const std::size_t space = ColourEnd(item);
    const std::string_view colourText = item.substr(0, space);
    const std::optional<TColor> colour = ParseColour(colourText);
    if (!colour) return {{}, NotAColourMessage(colourText)};
    ColourStop stop{*colour, {}};
    if (space != item.size()) {
      const std::string_view positionText = Trimmed(item.substr(space));
      stop.position = ParsePercent(positionText);
      if (!stop.position) {
        return {{},
                "invalid position " + Quoted(positionText) + " of colour " + Quoted(colourText) +
                    ": give a percentage from 0% to 100% with at most two decimals, such as 25%"};
      }
      if (lastPosition && *lastPosition > *stop.position) {
        return {{},
                "colour stop " + Quoted(item) + " stands before the " + std::string(lastPositionText) +
                    " of a stop ahead of it: positions may not decrease"};
      }
      lastPosition = stop.position;
      lastPositionText = positionText;
    }
    parsed.stops.push_back(stop);
    if (end == text.size()) break;
    begin = end + 1;
  }
  return parsed;
}

std::string StopsText(std::span<const ColourStop> stops) {
  std::string text;
  for (const ColourStop& stop : stops) {
    text.append(text.empty() ? "#" : ",#").append(HexOf(stop.colour));
    if (!stop.position) continue;
    text += ' ' + std::to_string(*stop.position / 100);
    if (const std::uint32_t hundredths = *stop.position % 100; hundredths != 0) {
      text += '.';
      text += static_cast<char>('0' + hundredths / 10);
      if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
    }
    text += '%';
  }
  return text;
}

}  // namespace tintwright
