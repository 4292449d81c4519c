/*
 * Holds the table of markup formats and the small functions that write their pieces: what opens
 * and closes a line, and what goes before and after a coloured letter. A format is an entry of
 * function pointers and fixed texts, and a piece it has no use for is left out of its entry. Each
 * Put function writes at out without a terminating null or a check of room, and returns the new
 * end, so nested calls write the innermost piece first. The rest looks formats up by name, words
 * messages about decorations, and maps colours to the limited palettes of terminals and Discord.
 */
#include "markup/OutputFormat.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "markup/Names.h"
#include "markup/WebColour.h"

namespace tintwright {

namespace {

// Discord's text colours, codes 30 to 37.
constexpr Components kDiscordPalette[8] = {{0x4F, 0x54, 0x5C}, {0xDC, 0x32, 0x2F}, {0x85, 0x99, 0x00},
                                           {0xB5, 0x89, 0x00}, {0x26, 0x8B, 0xD2}, {0xD3, 0x36, 0x82},
                                           {0x2A, 0xA1, 0x98}, {0xFF, 0xFF, 0xFF}};

Components ShownByDiscord(Components c) { return DiscordColour(NearestDiscordColour(c)); }

// The colour of the 256-colour palette at index: the 6x6x6 cube (16-231) and the grey ramp
// (232-255), as xterm and most terminals since define them.
Components Ansi256Colour(std::uint8_t index) {
  static constexpr std::uint8_t kCubeLevels[] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  // The index must be at least 16, as every result of NearestAnsi256 is. The cube index is a
  // three-digit number in base 6, red first: 110 gives 94, whose digits 2, 3, 4 stand for the
  // levels 135, 175, 215.
  const int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}
Components ShownByAnsi256(Components c) { return Ansi256Colour(NearestAnsi256(c)); }

// Minecraft's chat takes at most 256 UTF-16 units in a line typed or sent.
constexpr std::size_t kChatLine = 256;

// N counts the literal's terminating null, which must not reach the markup, hence N - 1.
template <std::size_t N>
char* Put(char* out, const char (&literal)[N]) {
  std::memcpy(out, literal, N - 1);
  return out + N - 1;
}

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes no leading zeros but keeps inner ones, so 7 gives "7" and 105 gives "105". The value must
// be below 1000; callers pass colour channels, palette indexes and Discord codes.
char* PutDecimal(char* out, unsigned value) {
  if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
  if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// The Minecraft formats write their hex digits in lower case.
constexpr char kLowerHexDigits[] = "0123456789abcdef";

// Writes exactly six characters, which PutDigitCodes relies on for the size of its buffer.
char* PutLowerHex(char* out, Components c) {
  for (const std::uint8_t channel : {c.red, c.green, c.blue}) {
    *out++ = kLowerHexDigits[channel >> 4];
    *out++ = kLowerHexDigits[channel & 15];
  }
  return out;
}

// Writes, for each decoration in the table's order that d holds, its text from texts.
char* PutEach(char* out, Decorations d, const std::array<std::string_view, 5>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (d.Has(static_cast<Decoration>(1 << i))) out = std::copy(texts[i].begin(), texts[i].end(), out);
  }
  return out;
}
// The same in the opposite order, for closing tags.
char* PutEachReversed(char* out, Decorations d, const std::array<std::string_view, 5>& texts) {
  // The test comes before the decrement, so the unsigned index stops after 0 instead of wrapping.
  // Tags opened as bold then italic are closed italic first, which keeps them properly nested.
  for (std::size_t i = texts.size(); i-- > 0;) {
    if (d.Has(static_cast<Decoration>(1 << i))) out = std::copy(texts[i].begin(), texts[i].end(), out);
  }
  return out;
}

// Decorations wrap the whole line here, which is why PutFontOpen and PutFontClose ignore the ones
// they are given. BBCode works the same way.
char* PutFontLineOpen(char* out, Decorations d) { return PutEach(out, d, {"<b>", "<i>", "<u>", "<s>"}); }
char* PutFontLineClose(char* out, Decorations d) { return PutEachReversed(out, d, {"</b>", "</i>", "</u>", "</s>"}); }
char* PutFontOpen(char* out, Components c, const Components*, Decorations) {
  return Put(PutHex(Put(out, kFontOpen), c), ">");
}
char* PutFontClose(char* out, Components, Decorations) { return Put(out, kFontClose); }

// There is no line tag in this format, so each letter's span carries the decorations along with
// its colour.
char* PutSpanOpen(char* out, Components c, const Components*, Decorations d) {
  out = PutEach(PutHex(Put(out, "<span style=\"color:#"), c), d, {";font-weight:bold", ";font-style:italic"});
  if (d.Has(Decoration::Underline) || d.Has(Decoration::Strikethrough)) {
    // Underline and line-through are values of one CSS property; a second text-decoration would
    // override the first, so both go into a single declaration. The empty texts only keep the
    // others at their decoration's position. With both set the result is
    // "text-decoration:underline line-through".
    out = PutEach(Put(out, ";text-decoration:"), d, {"", "", "underline", ""});
    if (d.Has(Decoration::Underline) && d.Has(Decoration::Strikethrough)) out = Put(out, " ");
    out = PutEach(out, d, {"", "", "", "line-through"});
  }
  return Put(out, "\">");
}
char* PutSpanClose(char* out, Components, Decorations) { return Put(out, "</span>"); }

char* PutBBCodeLineOpen(char* out, Decorations d) { return PutEach(out, d, {"[b]", "[i]", "[u]", "[s]"}); }
char* PutBBCodeLineClose(char* out, Decorations d) { return PutEachReversed(out, d, {"[/b]", "[/i]", "[/u]", "[/s]"}); }
char* PutBBCodeOpen(char* out, Components c, const Components*, Decorations) {
  return Put(PutHex(Put(out, "[color=#"), c), "]");
}
char* PutBBCodeClose(char* out, Components, Decorations) { return Put(out, "[/color]"); }

// SGR's bold, italic, underline and crossed-out, inside the colour's own sequence.
char* PutSgrDecorations(char* out, Decorations d) { return PutEach(Put(out, "\x1b["), d, {"1;", "3;", "4;", "9;"}); }
// Nothing closes a letter's colour: the next sequence replaces it and PutSgrReset ends the last
// one. Bold with the colour 255, 0, 10 gives ESC[1;38;2;255;0;10m.
char* PutAnsiColour(char* out, Components c, const Components*, Decorations d) {
  out = PutDecimal(Put(PutSgrDecorations(out, d), "38;2;"), c.red);
  out = PutDecimal(Put(out, ";"), c.green);
  return Put(PutDecimal(Put(out, ";"), c.blue), "m");
}
char* PutAnsi256Colour(char* out, Components c, const Components*, Decorations d) {
  return Put(PutDecimal(Put(PutSgrDecorations(out, d), "38;5;"), NearestAnsi256(c)), "m");
}
// Without this reset at the line's end, the last letter's colour and decorations would carry on
// into whatever the terminal prints next.
char* PutSgrReset(char* out, Decorations) { return Put(out, "\x1b[0m"); }

// Only the letter's own field is opened here. Its colour and decorations follow the letter, so
// PutJsonLetterClose writes them and ends the object.
char* PutJsonLetterOpen(char* out, Components, const Components*, Decorations) { return Put(out, "{\"letter\":\""); }
char* PutJsonLetterClose(char* out, Components c, Decorations d) {
  out = PutHex(Put(out, "\",\"color\":\"#"), c);
  // The first quote ends the colour's string. Each decoration text brings its own leading comma,
  // so the object stays valid with any number of them, including none.
  return Put(PutEach(Put(out, "\""), d, {",\"bold\":true", ",\"italic\":true", ",\"underline\":true",
                                         ",\"strikethrough\":true"}),
             "}");
}
// The commas between letters come from the table's separator, not from the functions that write
// letters or the line's ends.
char* PutJsonLineOpen(char* out, Decorations) { return Put(out, "["); }
char* PutJsonLineClose(char* out, Decorations) { return Put(out, "]"); }

// In the & and § formats a colour code resets the formatting, so the decorations' codes follow
// every colour code.
char* PutAmpersandCodes(char* out, Decorations d) { return PutEach(out, d, {"&l", "&o", "&n", "&m", "&k"}); }
char* PutSectionCodes(char* out, Decorations d) {
  return PutEach(out, d, {"\u00a7l", "\u00a7o", "\u00a7n", "\u00a7m", "\u00a7k"});
}
char* PutMcHex(char* out, Components c, const Components*, Decorations d) {
  return PutAmpersandCodes(PutLowerHex(Put(out, "&#"), c), d);
}
// Each hex digit behind its own code character, after an x: &x&r&r&g&g&b&b.
template <std::size_t N>
char* PutDigitCodes(char* out, const char (&code)[N], Components c) {
  char digits[6];
  PutLowerHex(digits, c);
  out = Put(Put(out, code), "x");
  // Puts the code character, then stores the digit at the new end and steps past it. For ff000a
  // with & the whole is &x&f&f&0&0&0&a.
  for (const char digit : digits) *(out = Put(out, code))++ = digit;
  return out;
}
char* PutMcX(char* out, Components c, const Components*, Decorations d) {
  return PutAmpersandCodes(PutDigitCodes(out, "&", c), d);
}
char* PutMcSection(char* out, Components c, const Components*, Decorations d) {
  return PutSectionCodes(PutDigitCodes(out, "\u00a7", c), d);
}

// Written once for the line, since a MiniMessage colour tag leaves decorations in force, unlike
// the & and § codes that must repeat them after every colour.
char* PutMiniMessageLineOpen(char* out, Decorations d) {
  return PutEach(out, d, {"<bold>", "<italic>", "<underlined>", "<strikethrough>", "<obfuscated>"});
}
char* PutMiniMessageColour(char* out, Components c, const Components*, Decorations) {
  return Put(PutLowerHex(Put(out, "<#"), c), ">");
}

// In Minecraft's JSON text the later elements of an array inherit the style of the first. The
// empty string in front takes that role, so the first letter's colour and decorations do not
// spread to the others.
char* PutMcJsonLineOpen(char* out, Decorations) { return Put(out, "[\"\","); }
char* PutMcJsonLetterOpen(char* out, Components, const Components*, Decorations) { return Put(out, "{\"text\":\""); }
// Has the shape of PutJsonLetterClose, but with lower-case hex and the keys Minecraft reads, such
// as "underlined" where the other format has "underline".
char* PutMcJsonLetterClose(char* out, Components c, Decorations d) {
  out = PutLowerHex(Put(out, "\",\"color\":\"#"), c);
  return Put(PutEach(Put(out, "\""), d, {",\"bold\":true", ",\"italic\":true", ",\"underlined\":true",
                                         ",\"strikethrough\":true", ",\"obfuscated\":true"}),
             "}");
}

// Discord's code blocks know eight text colours: a code goes only where the colour changes.
char* PutDiscordColour(char* out, Components c, const Components* previous, Decorations d) {
  const int code = NearestDiscordColour(c);
  // Compares the codes, not the colours, so a gradient's neighbouring shades that fall on the same
  // code share one sequence. A null previous means no colour is in force yet, so the code must be
  // written.
  if (previous != nullptr && NearestDiscordColour(*previous) == code) return out;
  // The leading 0 clears everything set before, so the decorations have to be repeated with each
  // change of colour: bold in code 31 gives ESC[0;1;31m.
  return Put(PutDecimal(PutEach(Put(out, "\x1b[0;"), d, {"1;", "", "4;"}), static_cast<unsigned>(code)), "m");
}

constexpr Decorations kWebDecorations{Decoration::Bold, Decoration::Italic, Decoration::Underline,
                                      Decoration::Strikethrough};

// The order of this table is the order of every list of the formats; the first is the default.
constexpr OutputFormat kFormats[] = {
    {.name = "font",
     .description = "<font color=RRGGBB> tags, letters as they are (the window's)",
     .decorations = kWebDecorations,
     .putLineOpen = PutFontLineOpen,
     .putBefore = PutFontOpen,
     .putAfter = PutFontClose,
     .putLineClose = PutFontLineClose},
    {.name = "span",
     .description = "<span style=\"color:#RRGGBB\"> tags, letters escaped for HTML",
     .escape = LetterEscape::Html,
     .decorations = kWebDecorations,
     .putBefore = PutSpanOpen,
     .putAfter = PutSpanClose},
    {.name = "bbcode",
     .description = "[color=#RRGGBB] tags for forums, letters as they are",
     .decorations = kWebDecorations,
     .putLineOpen = PutBBCodeLineOpen,
     .putBefore = PutBBCodeOpen,
     .putAfter = PutBBCodeClose,
     .putLineClose = PutBBCodeLineClose},
    {.name = "ansi",
     .description = "24-bit terminal colour, ESC[38;2;R;G;Bm, then ESC[0m",
     .escape = LetterEscape::Terminal,
     .decorations = kWebDecorations,
     .putBefore = PutAnsiColour,
     .putLineClose = PutSgrReset,
     .look = Look::Terminal},
    {.name = "ansi256",
     .description = "the nearest of 256 terminal colours, ESC[38;5;Nm, then ESC[0m",
     .escape = LetterEscape::Terminal,
     .decorations = kWebDecorations,
     .putBefore = PutAnsi256Colour,
     .putLineClose = PutSgrReset,
     .shown = ShownByAnsi256,
     .look = Look::Terminal},
    {.name = "json",
     .description = "a JSON array a line: [{\"letter\":\"a\",\"color\":\"#RRGGBB\"},...]",
     .escape = LetterEscape::Json,
     .decorations = kWebDecorations,
     .separator = ",",
     .emptyLine = "[]",
     .plainOpen = "{\"letter\":\"",
     .plainClose = "\"}",
     .putLineOpen = PutJsonLineOpen,
     .putBefore = PutJsonLetterOpen,
     .putAfter = PutJsonLetterClose,
     .putLineClose = PutJsonLineClose},
    {.name = "mc-hex",
     .description = "Minecraft plugins' &#rrggbb before each letter, & codes",
     .decorations = kEveryDecoration,
     .putBefore = PutMcHex,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "mc-x",
     .description = "Minecraft's &x&r&r&g&g&b&b before each letter, & codes",
     .decorations = kEveryDecoration,
     .putBefore = PutMcX,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "mc-section",
     .description = "as mc-x with \u00a7 in place of &, for consoles and MOTDs",
     .decorations = kEveryDecoration,
     .putBefore = PutMcSection,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "minimessage",
     .description = "MiniMessage: <#rrggbb> before each letter, letters escaped",
     .escape = LetterEscape::MiniMessage,
     .decorations = kEveryDecoration,
     .putLineOpen = PutMiniMessageLineOpen,
     .putBefore = PutMiniMessageColour,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "mc-json",
     .description = "Minecraft JSON text: [\"\",{\"text\":\"a\",\"color\":\"#rrggbb\"},...]",
     .escape = LetterEscape::Json,
     .decorations = kEveryDecoration,
     .separator = ",",
     .emptyLine = "[\"\"]",
     .plainOpen = "{\"text\":\"",
     .plainClose = "\"}",
     .putLineOpen = PutMcJsonLineOpen,
     .putBefore = PutMcJsonLetterOpen,
     .putAfter = PutMcJsonLetterClose,
     .putLineClose = PutJsonLineClose,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "discord",
     .description = "a Discord ansi code block in its 8 colours; one message",
     .escape = LetterEscape::Discord,
     .decorations = {Decoration::Bold, Decoration::Underline},
     .putBefore = PutDiscordColour,
     .putLineClose = PutSgrReset,
     .outputOpen = "```ansi",
     .outputClose = "```",
     .messageLimit = 2000,
     .shown = ShownByDiscord,
     .look = Look::CodeBlock},
};

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kFormats; }

// Matches the name in any mix of cases and returns a copy of the table's entry, or nothing for an
// unknown name.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  for (const OutputFormat& format : kFormats) {
    if (IsNamed(name, format.name)) return format;
  }
  return std::nullopt;
}

// Returns an empty string when there is nothing to complain of. Otherwise the message names just
// one decoration, the first in DecorationTable's order that was asked for and is not shown,
// followed by all those the format does show.
std::string UnshownDecorationError(const OutputFormat& format, Decorations asked) {
  if (format.decorations.Covers(asked)) return {};
  std::string unshown, shown;
  for (const DecorationInfo& info : DecorationTable()) {
    if (!format.decorations.Has(info.decoration)) {
      if (unshown.empty() && asked.Has(info.decoration)) unshown = info.name;
    } else {
      shown += (shown.empty() ? "" : ", ") + std::string(info.name);
    }
  }
  if (unshown.empty()) return {};
  return "the " + std::string(format.name) + " format cannot show " + unshown + "; it shows " + shown;
}

// Words the answer with the shorter of the two lists, and "not in" on a tie. Italic is missing
// from discord alone, which gives "not in discord". A decoration that every format shows gives an
// empty string, as there is nothing to point out.
std::string WhereShown(Decoration decoration) {
  std::string in, notIn;
  std::size_t inCount = 0, notInCount = 0;
  for (const OutputFormat& format : kFormats) {
    const bool shows = format.decorations.Has(decoration);
    std::string& list = shows ? in : notIn;
    list += (list.empty() ? "" : ", ") + std::string(format.name);
    ++(shows ? inCount : notInCount);
  }
  if (notInCount == 0) return {};
  return notInCount <= inCount ? "not in " + notIn : "only in " + in;
}

// Finds the nearest cube colour and the nearest grey separately, then takes the closer. The result
// is never below 16, because terminals commonly let users change the first sixteen colours. For
// 100, 150, 200 the cube levels are 95, 135, 215 at squared distance 475, while the best grey,
// 148, is at 5012, so the cube wins with 16 + 52 = 68.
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
    // Appends the level as the next base 6 digit, the reverse of the split in Ansi256Colour:
    // levels 1, 2, 4 build up 1, 8, 52.
    cubeIndex = cubeIndex * 6 + best;
    cubeDistance += (channel - kCubeLevels[best]) * (channel - kCubeLevels[best]);
  }
  int greyIndex = 0;
  int greyDistance = 0;
  for (int i = 0; i < 24; ++i) {
    const int grey = 8 + 10 * i;
    int distance = 0;
    for (int channel : channels) distance += (channel - grey) * (channel - grey);
    // The first grey always sets the starting distance; after that the strict comparison keeps the
    // darker of two equally near greys.
    if (i == 0 || distance < greyDistance) {
      greyIndex = i;
      greyDistance = distance;
    }
  }
  // The cube wins a tie. The largest results are 16 + 215 = 231 and 232 + 23 = 255, so the cast
  // loses nothing.
  return static_cast<std::uint8_t>(cubeDistance <= greyDistance ? 16 + cubeIndex : 232 + greyIndex);
}

// The code must be from 30 to 37, as NearestDiscordColour returns; it is not checked here.
Components DiscordColour(int code) { return kDiscordPalette[code - 30]; }

int NearestDiscordColour(Components c) {
  const auto& kPalette = kDiscordPalette;
  int best = 0;
  int bestDistance = 0;
  for (int i = 0; i < 8; ++i) {
    // The channels are promoted to int, so differences can be negative, and the sum of squares is
    // at most 3 * 255 * 255 = 195075, well within range.
    const int dr = c.red - kPalette[i].red, dg = c.green - kPalette[i].green, db = c.blue - kPalette[i].blue;
    const int distance = dr * dr + dg * dg + db * db;
    // Equally near colours keep the lower code. Pure red is 35, 50 and 47 away from code 31's
    // channels, a distance of 5934 and the smallest of the eight, so it gives 31.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return 30 + best;
}

}  // namespace tintwright
