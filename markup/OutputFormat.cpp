#include "markup/OutputFormat.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "markup/WebColour.h"

namespace tintwright {

namespace {

template <std::size_t N>
char* Put(char* out, const char (&literal)[N]) {
  std::memcpy(out, literal, N - 1);
  return out + N - 1;
}

char* PutDecimal(char* out, unsigned value) {
  if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
  if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

char* PutFontOpen(char* out, Components c) { return Put(PutHex(Put(out, "<font color="), c), ">"); }
char* PutFontClose(char* out, Components) { return Put(out, "</font>"); }

char* PutSpanOpen(char* out, Components c) { return Put(PutHex(Put(out, "<span style=\"color:#"), c), "\">"); }
char* PutSpanClose(char* out, Components) { return Put(out, "</span>"); }

char* PutBBCodeOpen(char* out, Components c) { return Put(PutHex(Put(out, "[color=#"), c), "]"); }
char* PutBBCodeClose(char* out, Components) { return Put(out, "[/color]"); }

char* PutAnsiColour(char* out, Components c) {
  out = PutDecimal(Put(out, "\x1b[38;2;"), c.red);
  out = PutDecimal(Put(out, ";"), c.green);
  return Put(PutDecimal(Put(out, ";"), c.blue), "m");
}

char* PutAnsi256Colour(char* out, Components c) { return Put(PutDecimal(Put(out, "\x1b[38;5;"), NearestAnsi256(c)), "m"); }

char* PutJsonLetterOpen(char* out, Components) { return Put(out, "{\"letter\":\""); }
char* PutJsonLetterClose(char* out, Components c) { return Put(PutHex(Put(out, "\",\"color\":\"#"), c), "\"}"); }

// The order of this table is the order of every list of the formats; the first is the default.
constexpr OutputFormat kFormats[] = {
    {.name = "font",
     .description = "<font color=RRGGBB> tags, letters as they are: the window's markup",
     .putBefore = PutFontOpen,
     .putAfter = PutFontClose},
    {.name = "span",
     .description = "<span style=\"color:#RRGGBB\"> tags, letters escaped for HTML",
     .escape = LetterEscape::Html,
     .putBefore = PutSpanOpen,
     .putAfter = PutSpanClose},
    {.name = "bbcode",
     .description = "[color=#RRGGBB] tags for forums, letters as they are",
     .putBefore = PutBBCodeOpen,
     .putAfter = PutBBCodeClose},
    {.name = "ansi",
     .description = "24-bit terminal colour, ESC[38;2;R;G;Bm, then ESC[0m",
     .lineClose = "\x1b[0m",
     .putBefore = PutAnsiColour},
    {.name = "ansi256",
     .description = "the nearest of 256 terminal colours, ESC[38;5;Nm, then ESC[0m",
     .lineClose = "\x1b[0m",
     .putBefore = PutAnsi256Colour},
    {.name = "json",
     .description = "one JSON array a line: [{\"letter\":\"a\",\"color\":\"#RRGGBB\"},...]",
     .escape = LetterEscape::Json,
     .lineOpen = "[",
     .separator = ",",
     .lineClose = "]",
     .emptyLine = "[]",
     .putBefore = PutJsonLetterOpen,
     .putAfter = PutJsonLetterClose},
};

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kFormats; }

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  for (const OutputFormat& format : kFormats) {
    if (format.name == name) return format;
  }
  return std::nullopt;
}

std::uint8_t NearestAnsi256(Components c) {
  static constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
  const int channels[3] = {c.red, c.green, c.blue};
  // The cube's distance is a sum over independent channels: take each channel's nearest level,
  // the lower one on a tie, which also gives the lowest index among equally near cube colours.
  int cubeIndex = 0;
  int cubeDistance = 0;
  for (int channel : channels) {
    int best = 0;
    for (int level = 1; level < 6; ++level) {
      if (std::abs(channel - kCubeLevels[level]) < std::abs(channel - kCubeLevels[best])) best = level;
    }
    cubeIndex = cubeIndex * 6 + best;
    cubeDistance += (channel - kCubeLevels[best]) * (channel - kCubeLevels[best]);
  }
  int greyIndex = 0;
  int greyDistance = 0;
  for (int i = 0; i < 24; ++i) {
    const int grey = 8 + 10 * i;
    int distance = 0;
    for (int channel : channels) distance += (channel - grey) * (channel - grey);
    if (i == 0 || distance < greyDistance) {
      greyIndex = i;
      greyDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(cubeDistance <= greyDistance ? 16 + cubeIndex : 232 + greyIndex);
}

}  // namespace tintwright
