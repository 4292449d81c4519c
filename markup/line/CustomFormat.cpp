/*
 * Parses the user's template into a list of pieces once, then writes those pieces around each
 * letter. ParseCustomFormat joins literal text, maps placeholders to parts and counts the letter's
 * places; PutBetweenSlots writes just the pieces of one gap between those places, and leaves the
 * letter itself to its caller. Parsing stops at the first error and then returns no format.
 */
#include "markup/line/CustomFormat.h"

#include <algorithm>

#include "markup/colour/WebColour.h"
#include "markup/core/Quoting.h"

namespace tintwright {

namespace {

// A row's index here also picks its part from kParts, so a placeholder added or moved needs the
// same change there.
constexpr Placeholder kPlaceholders[] = {
    {"{letter}", "the letter, as it is"},
    {"{RRGGBB}", "its colour in upper-case hex"},
    {"{rrggbb}", "its colour in lower-case hex"},
    {"{r}", "its red, 0 to 255"},
    {"{g}", "its green, 0 to 255"},
    {"{b}", "its blue, 0 to 255"},
};
// In the order of kPlaceholders.
constexpr CustomFormat::Part kParts[] = {CustomFormat::Part::Letter,   CustomFormat::Part::UpperHex,
                                         CustomFormat::Part::LowerHex, CustomFormat::Part::Red,
                                         CustomFormat::Part::Green,    CustomFormat::Part::Blue};

// Writes one to three digits without leading zeros, for values below 1000. The tens test looks at
// the whole value, so 105 keeps its middle zero.
char* PutDecimal(char* out, unsigned value) {
  if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
  if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// Joins text to a preceding text piece, so that a{{b becomes the single piece a{b rather than
// three.
void AddText(CustomFormat& format, std::string_view text) {
  if (text.empty()) return;
  if (format.pieces.empty() || format.pieces.back().part != CustomFormat::Part::Text) {
    format.pieces.push_back({CustomFormat::Part::Text, {}});
  }
  format.pieces.back().text += text;
}

const std::string& PlaceholderList() {
  static const std::string list = [] {
    std::string names;
    for (const Placeholder& p : kPlaceholders) names += std::string(names.empty() ? "" : ", ") + std::string(p.name);
    return names;
  }();
  return list;
}

}  // namespace

std::span<const Placeholder> CustomPlaceholders() { return kPlaceholders; }

// Does not check room in out. For <{letter}|{letter}>, slot 0 writes <, slot 1 writes | and slot 2
// writes >.
char* CustomFormat::PutBetweenSlots(char* out, std::size_t slot, Components c) const {
  std::size_t at = 0;
  for (const Piece& piece : pieces) {
    if (piece.part == Part::Letter) {
      // The letter's place that closes the wanted gap ends the walk; earlier ones only move the
      // count on.
      if (at++ == slot) break;
      continue;
    }
    if (at != slot) continue;
    switch (piece.part) {
      case Part::Text:
        out = std::copy(piece.text.begin(), piece.text.end(), out);
        break;
      case Part::UpperHex:
        out = PutHex(out, c);
        break;
      case Part::LowerHex:
        out = PutLowerHex(out, c);
        break;
      case Part::Red:
        out = PutDecimal(out, c.red);
        break;
      case Part::Green:
        out = PutDecimal(out, c.green);
        break;
      case Part::Blue:
        out = PutDecimal(out, c.blue);
        break;
      case Part::Letter:
        break;
    }
  }
  return out;
}

ParsedCustomFormat ParseCustomFormat(std::string_view text) {
  // This also bounds the output for one letter, since no colour placeholder writes more than its
  // own name takes: {r} gives at most 3 digits, {RRGGBB} gives 6 for 8.
  if (text.size() > kMostCustomBytes) {
    return {std::nullopt, "a custom format takes at most " + std::to_string(kMostCustomBytes) + " bytes, not " +
                              std::to_string(text.size())};
  }
  CustomFormat format;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t brace = text.find_first_of("{}", pos);
    // With no brace left, brace is npos and substr clips the count, so the rest of the text is
    // added before the loop ends.
    AddText(format, text.substr(pos, brace - pos));
    if (brace == std::string_view::npos) break;
    // Doubled braces are tested before placeholders, so {{r}} gives the literal text {r} and not
    // the red value.
    if (brace + 1 < text.size() && text[brace + 1] == text[brace]) {  // {{ or }}
      AddText(format, text.substr(brace, 1));
      pos = brace + 2;
      continue;
    }
    if (text[brace] == '}') return {std::nullopt, "a lone '}' in the custom format; }} writes a brace"};
    // The first closing brace ends the name, even past another opening one: {a{b} is looked up
    // whole and reported as unknown.
    const std::size_t close = text.find('}', brace);
    if (close == std::string_view::npos) {
      return {std::nullopt, Quoted(text.substr(brace)) + " in the custom format is not closed; {{ writes a brace"};
    }
    const std::string_view name = text.substr(brace, close - brace + 1);
    const auto known = std::find_if(std::begin(kPlaceholders), std::end(kPlaceholders),
                                    [&](const Placeholder& p) { return p.name == name; });
    if (known == std::end(kPlaceholders)) {
      return {std::nullopt, "unknown placeholder " + Quoted(name) + " in the custom format; the placeholders are " +
                                PlaceholderList() + ", and {{ and }} write a brace"};
    }
    const CustomFormat::Part part = kParts[known - std::begin(kPlaceholders)];
    format.pieces.push_back({part, {}});
    if (part == CustomFormat::Part::Letter) ++format.letterSlots;
    pos = close + 1;
  }
  return {std::move(format), {}};
}

}  // namespace tintwright
