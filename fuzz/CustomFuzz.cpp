// Formats of one's own (--custom), against a reader in this file that knows only what the help
// says: the placeholders {letter}, {RRGGBB}, {rrggbb}, {r}, {g} and {b}, {{ and }} for a brace,
// any other brace an error, and at most kMostCustomBytes bytes.
// - The parser takes exactly those texts, and its error is one line without raw controls.
// - A line written in the format is, letter by letter, the text with each placeholder filled
//   in with the letter and the colour the writer gives it; so a text without placeholders is
//   written once per letter; and it fits the room the writer asks for. With spaces skipped, a
//   space is written bare, once, and the other letters are filled in as without.
// Input: byte 0 the stop count, three bytes per stop, two for the letter count, byte choosing
// the letters (its top bit: spaces skipped), then the format's text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "markup/line/CustomFormat.h"
#include "markup/line/MarkupWriter.h"

namespace {

using namespace tintwright;

void Check(bool holds, const char* what) { fuzz::Check(holds, "custom", what); }

enum class Slot { Text, Letter, UpperHex, LowerHex, Red, Green, Blue };
struct Piece {
  Slot slot;
  std::string text;
};

constexpr std::string_view kNames[] = {"letter", "RRGGBB", "rrggbb", "r", "g", "b"};
constexpr Slot kSlots[] = {Slot::Letter, Slot::UpperHex, Slot::LowerHex, Slot::Red, Slot::Green, Slot::Blue};

std::optional<std::vector<Piece>> ModelFormat(std::string_view text) {
  if (text.size() > kMostCustomBytes) return std::nullopt;
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const bool doubled = i + 1 < text.size() && text[i + 1] == ch;
    if ((ch == '{' || ch == '}') && doubled) {
      pieces.push_back({Slot::Text, std::string(1, ch)});
      ++i;
    } else if (ch == '}') {
      return std::nullopt;
    } else if (ch == '{') {
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string_view name = text.substr(i + 1, close - i - 1);
      std::size_t known = 0;
      while (known < std::size(kNames) && kNames[known] != name) ++known;
      if (known == std::size(kNames)) return std::nullopt;
      pieces.push_back({kSlots[known], {}});
      i = close;
    } else {
      pieces.push_back({Slot::Text, std::string(1, ch)});
    }
  }
  return pieces;
}

std::string Hex(Components c, const char* digits) {
  std::string hex;
  for (const int channel : {c.red, c.green, c.blue}) {
    hex += digits[channel / 16];
    hex += digits[channel % 16];
  }
  return hex;
}

std::string ModelLine(const std::vector<Piece>& pieces, const std::vector<std::string_view>& letters,
                      std::span<const std::optional<Components>> colours) {
  std::string line;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (!colours[i]) {
      line += letters[i];
      continue;
    }
    const Components c = *colours[i];
    for (const Piece& piece : pieces) {
      switch (piece.slot) {
        case Slot::Text:
          line += piece.text;
          break;
        case Slot::Letter:
          line += letters[i];
          break;
        case Slot::UpperHex:
          line += Hex(c, "0123456789ABCDEF");
          break;
        case Slot::LowerHex:
          line += Hex(c, "0123456789abcdef");
          break;
        case Slot::Red:
          line += std::to_string(c.red);
          break;
        case Slot::Green:
          line += std::to_string(c.green);
          break;
        case Slot::Blue:
          line += std::to_string(c.blue);
          break;
      }
    }
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::size_t stopCount = 2 + input.Byte() % 7;
  std::vector<TColor> stops;
  for (std::size_t j = 0; j < stopCount; ++j) {
    const std::uint8_t r = input.Byte(), g = input.Byte(), b = input.Byte();
    stops.push_back(PreviewColor({r, g, b}));
  }
  const std::size_t letterCount = input.Below(300);
  const std::uint8_t letterChoice = input.Byte();
  const std::string_view text = input.Rest();

  const ParsedCustomFormat parsed = ParseCustomFormat(text);
  const std::optional<std::vector<Piece>> model = ModelFormat(text);
  Check(parsed.format.has_value() == model.has_value(),
        "a custom format taken or refused otherwise than the help says");
  Check(parsed.format.has_value() == parsed.error.empty(), "either a format or an error");
  if (!model) {
    Check(fuzz::IsPlainLine(parsed.error), "an error with a raw control byte or a line break");
    return 0;
  }
  static constexpr std::string_view kLetters[] = {
      "x", "{", "}", "\xc3\xa9", "e\xcc\x81", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", "<", "\x01", " ", "\t", " \xcc\x81"};
  std::vector<std::string_view> letters;
  for (std::size_t i = 0; i < letterCount; ++i) {
    letters.push_back(kLetters[(letterChoice + i * (letterChoice | 1)) % std::size(kLetters)]);
  }

  MarkupOptions options;
  options.gradient = GradientThrough(stops);
  options.custom = parsed.format;
  options.maxLetters = std::max<std::size_t>(letterCount, 1);
  options.skipSpaces = (letterChoice & 0x80) != 0;
  MarkupWriter writer(options);
  const std::vector<std::optional<Components>> colours = writer.LetterColoursOf(letters);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const bool plain = options.skipSpaces && (letters[i] == " " || letters[i] == "\t");
    Check(colours[i].has_value() != plain, "a space coloured, or another letter left plain");
  }
  const std::string line = fuzz::Written(writer, letters, 1 + letterChoice % 5, 0, "custom");
  Check(line == ModelLine(*model, letters, colours), "a line otherwise than the format says");
  return 0;
}
