/*
 * Turns coloured, decorated letters into the codes of eighteen output formats, from HTML and
 * BBCode tags to terminal, Minecraft and Discord codes, and maps colours onto the fixed palettes
 * that some of these are limited to. The writers append at a pointer and return the place after
 * their text, so calls can nest, and the caller must provide a buffer with enough room. The table
 * of formats ties them together as function pointers: some open or close a line, some go before or
 * after a coloured letter, and some stand round a letter without a colour. The writers keep no
 * state between calls, so one that writes a code at a colour change compares against the previous
 * colour it is handed. The nearest-colour searches serve both the codes and the colours reported
 * as shown, which keeps the two in agreement.
 */
#include "markup/line/OutputFormat.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "markup/colour/WebColour.h"
#include "markup/core/Names.h"

namespace tintwright {

namespace {

// Discord's text colours, codes 30 to 37.
constexpr Components kDiscordPalette[8] = {{0x4F, 0x54, 0x5C}, {0xDC, 0x32, 0x2F}, {0x85, 0x99, 0x00},
                                           {0xB5, 0x89, 0x00}, {0x26, 0x8B, 0xD2}, {0xD3, 0x36, 0x82},
                                           {0x2A, 0xA1, 0x98}, {0xFF, 0xFF, 0xFF}};

// Goes through the SGR code and back: the search gives a code from 30 to 37, and DiscordColour
// turns it into a palette entry. Sharing the search with PutDiscordColour means the colour
// reported is the one that the written code selects.
Components ShownByDiscord(Components c) { return DiscordColour(NearestDiscordColour(c)); }

// Each channel's levels in the 256-colour palette's 6x6x6 cube, as xterm and most terminals
// since define them.
constexpr std::array<std::uint8_t, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

// The colour of the 256-colour palette at index: the cube (16-231) and the grey ramp (232-255).
Components Ansi256Colour(std::uint8_t index) {
  // The grey ramp is 24 even steps of 10 that start at 8, so 232 gives 8 and 255 gives 238. Pure
  // black and white are not on it; the cube's corners hold those.
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  // The index must be at least 16 here, or the cube lookups below would go negative.
  // NearestAnsi256 keeps to that, as its results run from 16 to 255.
  const int cube = index - 16;
  // Reads the index as three base-6 digits, red first. For 214, cube is 198: 198 / 36 is 5, 33 % 6
  // is 3 and 198 % 6 is 0, which gives levels 255, 175 and 0.
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}
Components ShownByAnsi256(Components c) { return Ansi256Colour(NearestAnsi256(c)); }

// The 16 standard terminal colours, 0-7 and their bright forms 8-15, with xterm's default
// values: each terminal may paint them its own way, and these are the ones most start from.
constexpr std::array<Components, 16> kAnsi16Palette{{{0x00, 0x00, 0x00},
                                                     {0xCD, 0x00, 0x00},
                                                     {0x00, 0xCD, 0x00},
                                                     {0xCD, 0xCD, 0x00},
                                                     {0x00, 0x00, 0xEE},
                                                     {0xCD, 0x00, 0xCD},
                                                     {0x00, 0xCD, 0xCD},
                                                     {0xE5, 0xE5, 0xE5},
                                                     {0x7F, 0x7F, 0x7F},
                                                     {0xFF, 0x00, 0x00},
                                                     {0x00, 0xFF, 0x00},
                                                     {0xFF, 0xFF, 0x00},
                                                     {0x5C, 0x5C, 0xFF},
                                                     {0xFF, 0x00, 0xFF},
                                                     {0x00, 0xFF, 0xFF},
                                                     {0xFF, 0xFF, 0xFF}}};
Components ShownByAnsi16(Components c) { return kAnsi16Palette[NearestAnsi16(c)]; }

// The colours of Bedrock Edition's codes: Java Edition's 16 chat colours (0-9, a-f), the only
// ones servers before 1.16 know, then its own, minecoin gold and the materials', as the current
// release shows them.
constexpr PaletteColour kBedrockPalette[] = {
    {'0', {0x00, 0x00, 0x00}}, {'1', {0x00, 0x00, 0xAA}}, {'2', {0x00, 0xAA, 0x00}}, {'3', {0x00, 0xAA, 0xAA}},
    {'4', {0xAA, 0x00, 0x00}}, {'5', {0xAA, 0x00, 0xAA}}, {'6', {0xFF, 0xAA, 0x00}}, {'7', {0xAA, 0xAA, 0xAA}},
    {'8', {0x55, 0x55, 0x55}}, {'9', {0x55, 0x55, 0xFF}}, {'a', {0x55, 0xFF, 0x55}}, {'b', {0x55, 0xFF, 0xFF}},
    {'c', {0xFF, 0x55, 0x55}}, {'d', {0xFF, 0x55, 0xFF}}, {'e', {0xFF, 0xFF, 0x55}}, {'f', {0xFF, 0xFF, 0xFF}},
    {'g', {0xDD, 0xD6, 0x05}}, {'h', {0xE3, 0xD4, 0xD1}}, {'i', {0xCE, 0xCA, 0xCA}}, {'j', {0x44, 0x3A, 0x3B}},
    {'m', {0x97, 0x16, 0x07}}, {'n', {0xB4, 0x68, 0x4D}}, {'p', {0xDE, 0xB1, 0x2D}}, {'q', {0x47, 0xA0, 0x36}},
    {'s', {0x2C, 0xBA, 0xA8}}, {'t', {0x21, 0x49, 0x7B}}, {'u', {0x9A, 0x5C, 0xC6}},
};
// A view of the Bedrock table's first 16 entries, not a copy. Those entries must stay in front and
// stay Java's, or the legacy formats would write codes that Java Edition does not have.
constexpr std::span<const PaletteColour> kJavaPalette = std::span(kBedrockPalette).first<16>();

Components ShownByJava(Components c) { return NearestInPalette(kJavaPalette, c).colour; }
// Uses the whole table, so a colour may land on a material colour here where ShownByJava has to
// settle for one of the first 16.
Components ShownByBedrock(Components c) { return NearestInPalette(kBedrockPalette, c).colour; }

// Minecraft's chat takes at most 256 UTF-16 units in a line typed or sent.
constexpr std::size_t kChatLine = 256;

// Takes a string literal's length from its array type and leaves out the terminating zero. A
// section sign in the literal counts as however many bytes it is encoded in, so the pointer moves
// by bytes and not by characters.
template <std::size_t N>
char* Put(char* out, const char (&literal)[N]) {
  std::memcpy(out, literal, N - 1);
  return out + N - 1;
}

// The same for text whose length is known only at run time.
char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes a number below 1000 without leading zeros; a larger one would make the first character
// something other than a digit. The callers here pass colour channels, palette indexes and SGR
// codes, none above 255.
char* PutDecimal(char* out, unsigned value) {
  if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
  // Tests the whole value and not the tens digit, so that an inner zero is kept: 107 writes 1,
  // then 10 % 10 = 0, then 7.
  if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// Writes, for each decoration in the table's order that d holds, its text from texts.
char* PutEach(char* out, Decorations d, const std::array<std::string_view, 5>& texts) {
  // Bit i of the decorations selects texts[i], so the lists that callers pass must follow the
  // order of the Decoration bits. A list shorter than five leaves its last entries empty, and an
  // empty entry writes nothing: the web formats' lists of four ignore the fifth decoration that
  // way.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (d.Has(static_cast<Decoration>(1 << i))) out = std::copy(texts[i].begin(), texts[i].end(), out);
  }
  return out;
}
// The same in the opposite order, for closing tags.
char* PutEachReversed(char* out, Decorations d, const std::array<std::string_view, 5>& texts) {
  // The test reads i before lowering it, so the body sees 4 down to 0 and the unsigned counter
  // ends the loop at zero without a wrapped index being used.
  for (std::size_t i = texts.size(); i-- > 0;) {
    if (d.Has(static_cast<Decoration>(1 << i))) out = std::copy(texts[i].begin(), texts[i].end(), out);
  }
  return out;
}

// These tags go round the whole line once, outside the letters' colour tags. Bold with underline
// opens as <b><u> and closes as </u></b>, since tags have to close in the opposite order to nest
// properly.
char* PutFontLineOpen(char* out, Paint p) { return PutEach(out, p.decorations, {"<b>", "<i>", "<u>", "<s>"}); }
char* PutFontLineClose(char* out, Paint p) {
  return PutEachReversed(out, p.decorations, {"</b>", "</i>", "</u>", "</s>"});
}
// Takes no notice of the previous colour: the tag is closed again after the letter, so each
// coloured letter needs its own. The calls run from the inside out, so the opening text is written
// first, then the hex digits, then the bracket.
char* PutFontOpen(char* out, Components c, const Components*, Paint) {
  return Put(PutHex(Put(out, kFontOpen), c), ">");
}
char* PutFontClose(char* out, Components, Paint) { return Put(out, kFontClose); }

// A span's decorations, each after a semicolon.
char* PutSpanDecorations(char* out, Decorations d) {
  // Leaves out underline and strikethrough, which need the shared property below.
  out = PutEach(out, d, {";font-weight:bold", ";font-style:italic"});
  // CSS keeps just the last of two text-decoration declarations in a style, so both lines must be
  // values of one property, with a space between. Bold, underline and strikethrough together give
  // ;font-weight:bold;text-decoration:underline line-through.
  if (d.Has(Decoration::Underline) || d.Has(Decoration::Strikethrough)) {
    // The empty texts hold the places of bold and italic, so that underline stays at its own bit;
    // the call for line-through does the same with one more.
    out = PutEach(Put(out, ";text-decoration:"), d, {"", "", "underline", ""});
    if (d.Has(Decoration::Underline) && d.Has(Decoration::Strikethrough)) out = Put(out, " ");
    out = PutEach(out, d, {"", "", "", "line-through"});
  }
  return out;
}
// When highlighting, the letter's colour becomes the background and the text takes the colour that
// TextColourOn gives for it. The decorations come last in either case, because each brings its own
// leading semicolon and can follow any declaration.
char* PutSpanOpen(char* out, Components c, const Components*, Paint p) {
  if (p.highlight) {
    out = PutHex(Put(out, "<span style=\"background-color:#"), c);
    out = PutHex(Put(out, ";color:#"), TextColourOn(c));
  } else {
    out = PutHex(Put(out, "<span style=\"color:#"), c);
  }
  return Put(PutSpanDecorations(out, p.decorations), "\">");
}
char* PutSpanClose(char* out, Components, Paint) { return Put(out, "</span>"); }
// A plain letter keeps the line's decorations in a span of its own, with no colour.
char* PutSpanPlainOpen(char* out, PlainAfter, Paint p) {
  // PutSpanPlainClose makes the same test, so an undecorated letter gets neither tag. Changing one
  // test alone would leave a span open or close one that was not opened.
  if (p.decorations.Empty()) return out;
  char* const style = Put(out, "<span style=\"");
  char* const end = PutSpanDecorations(style, p.decorations);
  // Moves the declarations one byte to the left over the leading semicolon; for bold alone, 16 of
  // the 17 bytes move. The two ranges overlap, so memcpy would not do. At least one of the four
  // web decorations has to be set, since the count takes one byte off what was written.
  std::memmove(style, style + 1, static_cast<std::size_t>(end - style - 1));  // no semicolon first
  // The text is now one byte shorter, so writing goes on from end - 1.
  return Put(end - 1, "\">");
}
char* PutSpanPlainClose(char* out, Paint p) { return p.decorations.Empty() ? out : Put(out, "</span>"); }

char* PutBBCodeLineOpen(char* out, Paint p) { return PutEach(out, p.decorations, {"[b]", "[i]", "[u]", "[s]"}); }
char* PutBBCodeLineClose(char* out, Paint p) {
  return PutEachReversed(out, p.decorations, {"[/b]", "[/i]", "[/u]", "[/s]"});
}
// Like the font tags, this opens a colour for one letter, and PutBBCodeClose ends it right after.
// The line's decorations are already open around it from PutBBCodeLineOpen.
char* PutBBCodeOpen(char* out, Components c, const Components*, Paint) {
  return Put(PutHex(Put(out, "[color=#"), c), "]");
}
char* PutBBCodeClose(char* out, Components, Paint) { return Put(out, "[/color]"); }

// SGR's bold, italic, underline and crossed-out, inside the colour's own sequence; the colour
// is the text's, or the background's when highlighting.
char* PutSgrDecorations(char* out, Decorations d) { return PutEach(Put(out, "\x1b["), d, {"1;", "3;", "4;", "9;"}); }
// Writes the whole sequence for each coloured letter, whatever came before. Bold text in 255, 128,
// 0 gives ESC[1;38;2;255;128;0m; highlighting changes 38 to 48, which sets the background instead.
char* PutAnsiColour(char* out, Components c, const Components*, Paint p) {
  out = PutDecimal(Put(PutSgrDecorations(out, p.decorations), p.highlight ? "48;2;" : "38;2;"), c.red);
  out = PutDecimal(Put(out, ";"), c.green);
  return Put(PutDecimal(Put(out, ";"), c.blue), "m");
}
// Has the same shape as the 24-bit form, with selector 5 and one palette index in place of
// selector 2 and three channels.
char* PutAnsi256Colour(char* out, Components c, const Components*, Paint p) {
  out = Put(PutSgrDecorations(out, p.decorations), p.highlight ? "48;5;" : "38;5;");
  return Put(PutDecimal(out, NearestAnsi256(c)), "m");
}
// The standard colours' SGR codes: 30-37 and the bright 90-97, 40-47 and 100-107 behind the letters.
char* PutAnsi16Colour(char* out, Components c, const Components*, Paint p) {
  const unsigned index = NearestAnsi16(c);
  // The bright codes start at 90 for index 8, so 8 is taken off beforehand and the index can be
  // added as it is. Index 3 gives 33, or 43 as a background; index 9 gives 82 + 9 = 91, or 101.
  const unsigned base = (index < 8 ? 30u : 90u - 8u) + (p.highlight ? 10u : 0u);
  return Put(PutDecimal(PutSgrDecorations(out, p.decorations), base + index), "m");
}
// Closes the line for the terminal formats with colours and for Discord. It turns off the colour
// and the decorations together, so neither runs on into the next line or the prompt.
char* PutSgrReset(char* out, Paint) { return Put(out, "\x1b[0m"); }
// A plain letter shows the terminal's own colour (or background) with the decorations on;
// after another plain letter nothing changes.
char* PutSgrPlainOpen(char* out, PlainAfter after, Paint p) {
  // After a plain letter the default colour and the decorations are already on, and at the start
  // of an undecorated line the terminal is in its default state. After a coloured letter the code
  // is needed even without decorations, or the plain letter would take on that colour.
  if (after == PlainAfter::Plain || (after == PlainAfter::LineStart && p.decorations.Empty())) return out;
  // 39 and 49 go back to the default text and background colours and leave other attributes alone.
  // An italic letter after a coloured one gives ESC[3;39m.
  return Put(PutSgrDecorations(out, p.decorations), p.highlight ? "49m" : "39m");
}

// The colour is not written here, because it follows the letter in the object: the letter's text
// goes after this quote, and PutJsonLetterClose starts with the quote that ends it.
char* PutJsonLetterOpen(char* out, Components, const Components*, Paint) { return Put(out, "{\"letter\":\""); }
// Writes a key for a decoration that is on and nothing for one that is off, so a reader must take
// a missing key as false. Each text starts with a comma and can follow any earlier member.
char* PutJsonDecorations(char* out, Decorations d) {
  return PutEach(out, d, {",\"bold\":true", ",\"italic\":true", ",\"underline\":true", ",\"strikethrough\":true"});
}
char* PutJsonLetterClose(char* out, Components c, Paint p) {
  // A bold letter ends up as {"letter":"a","color":"#102030","bold":true}. The quote that closes
  // the colour is written on the next line, ahead of the decorations.
  out = PutHex(Put(out, "\",\"color\":\"#"), c);
  return Put(PutJsonDecorations(Put(out, "\""), p.decorations), "}");
}
char* PutJsonPlainOpen(char* out, PlainAfter, Paint) { return Put(out, "{\"letter\":\""); }
// The object has no color key at all, which is how a reader tells a plain letter from a coloured
// one.
char* PutJsonPlainClose(char* out, Paint p) { return Put(PutJsonDecorations(Put(out, "\""), p.decorations), "}"); }
char* PutJsonLineOpen(char* out, Paint) { return Put(out, "["); }
char* PutJsonLineClose(char* out, Paint) { return Put(out, "]"); }

// In the & and section-sign formats a colour code resets the formatting, so the decorations'
// codes follow every colour code; a plain letter that opens the line takes them alone.
char* PutAmpersandCodes(char* out, Decorations d) { return PutEach(out, d, {"&l", "&o", "&n", "&m", "&k"}); }
char* PutSectionCodes(char* out, Decorations d) {
  return PutEach(out, d, {"\u00a7l", "\u00a7o", "\u00a7n", "\u00a7m", "\u00a7k"});
}
// A colour code goes only where the colour changes: the letters after it keep it.
char* PutMcHex(char* out, Components c, const Components* previous, Paint p) {
  // A null previous means that no colour is in force yet, so the code is written. For two bold
  // letters in ff0000 the first gets &#ff0000&l and the second nothing: its decorations still hold
  // too, as no colour code has reset them.
  if (previous != nullptr && *previous == c) return out;
  return PutAmpersandCodes(PutLowerHex(Put(out, "&#"), c), p.decorations);
}
// Each hex digit behind its own code character, after an x: &x&r&r&g&g&b&b.
template <std::size_t N>
char* PutDigitCodes(char* out, const char (&code)[N], Components c) {
  // Exactly the six digits, with no room for a terminating zero; the array is read by its length
  // and not as a string.
  char digits[6];
  PutLowerHex(digits, c);
  out = Put(Put(out, code), "x");
  // Writes the code character, stores the new place in out, puts the digit there and steps past
  // it. With & as the code, ff8000 comes out as &x&f&f&8&0&0&0.
  for (const char digit : digits) *(out = Put(out, code))++ = digit;
  return out;
}
char* PutMcX(char* out, Components c, const Components* previous, Paint p) {
  // The saving is large here: a colour alone takes 14 characters, and the lines of this format
  // have a limit of 256 units.
  if (previous != nullptr && *previous == c) return out;
  return PutAmpersandCodes(PutDigitCodes(out, "&", c), p.decorations);
}
char* PutMcSection(char* out, Components c, const Components* previous, Paint p) {
  if (previous != nullptr && *previous == c) return out;
  return PutSectionCodes(PutDigitCodes(out, "\u00a7", c), p.decorations);
}
// The code of the palette's colour nearest to c behind sign, or nothing where previous has the
// same nearest colour; whether it wrote the code.
template <std::size_t N>
bool PutPaletteCode(char*& out, std::span<const PaletteColour> palette, const char (&sign)[N], Components c,
                    const Components* previous) {
  // Compares codes and not colours, so two different colours that share a nearest entry need one
  // code between them. In Java's palette ff0000 and f00000 are both nearest to aa0000, so the
  // second writes nothing after &4.
  const char code = NearestInPalette(palette, c).code;
  if (previous != nullptr && NearestInPalette(palette, *previous).code == code) return false;
  out = Put(out, sign);
  *out++ = code;
  // The pointer is passed by reference and has already moved on, which leaves the return value
  // free to say whether a colour code, and with it a reset of the formatting, was written.
  return true;
}
// The decorations follow only if a colour code went out. Without one the earlier codes still hold,
// and repeating them would spend characters of the line's limit for nothing.
char* PutMcLegacy(char* out, Components c, const Components* previous, Paint p) {
  return PutPaletteCode(out, kJavaPalette, "&", c, previous) ? PutAmpersandCodes(out, p.decorations) : out;
}
char* PutMcLegacySection(char* out, Components c, const Components* previous, Paint p) {
  return PutPaletteCode(out, kJavaPalette, "\u00a7", c, previous) ? PutSectionCodes(out, p.decorations) : out;
}
// Bedrock keeps the decorations across a colour code: they open the line, once.
char* PutBedrockLineOpen(char* out, Paint p) { return PutSectionCodes(out, p.decorations); }
char* PutBedrock(char* out, Components c, const Components* previous, Paint) {
  // The result is dropped on purpose: there are no decorations to write again, as
  // PutBedrockLineOpen has set them for the whole line.
  PutPaletteCode(out, kBedrockPalette, "\u00a7", c, previous);
  return out;
}
char* PutAmpersandPlainOpen(char* out, PlainAfter after, Paint p) {
  // Later in the line a plain letter writes nothing, so it goes on with the colour and formatting
  // of the letter before it. At the start there is no colour code to carry the decorations, hence
  // the one case that writes them.
  return after == PlainAfter::LineStart ? PutAmpersandCodes(out, p.decorations) : out;
}
char* PutSectionPlainOpen(char* out, PlainAfter after, Paint p) {
  // Follows the same rule as the & form.
  return after == PlainAfter::LineStart ? PutSectionCodes(out, p.decorations) : out;
}

char* PutMiniMessageLineOpen(char* out, Paint p) {
  // The tags open once and hold for the line, since a colour tag in MiniMessage does not reset the
  // decorations. The table names no closing writer for the formats that use this, so the tags are
  // left open at the line's end.
  return PutEach(out, p.decorations, {"<bold>", "<italic>", "<underlined>", "<strikethrough>", "<obfuscated>"});
}
char* PutMiniMessageColour(char* out, Components c, const Components* previous, Paint) {
  // A new colour tag takes over from the one before without a closing tag, so nothing is needed
  // while the colour stays the same.
  if (previous != nullptr && *previous == c) return out;
  return Put(PutLowerHex(Put(out, "<#"), c), ">");
}

// Minecraft treats the first element of such an array as the parent whose style the others
// inherit. An empty text in that place keeps the first letter's colour and decorations from
// spreading to the rest. Its comma is part of this text, so the line needs a letter after it; the
// table has a separate form for an empty line.
char* PutMcJsonLineOpen(char* out, Paint) { return Put(out, "[\"\","); }
char* PutMcJsonLetterOpen(char* out, Components, const Components*, Paint) { return Put(out, "{\"text\":\""); }
char* PutMcJsonDecorations(char* out, Decorations d) {
  return PutEach(out, d,
                 {",\"bold\":true", ",\"italic\":true", ",\"underlined\":true", ",\"strikethrough\":true",
                  ",\"obfuscated\":true"});
}
char* PutMcJsonLetterClose(char* out, Components c, Paint p) {
  out = PutLowerHex(Put(out, "\",\"color\":\"#"), c);
  return Put(PutMcJsonDecorations(Put(out, "\""), p.decorations), "}");
}
char* PutMcJsonPlainOpen(char* out, PlainAfter, Paint) { return Put(out, "{\"text\":\""); }
char* PutMcJsonPlainClose(char* out, Paint p) { return Put(PutMcJsonDecorations(Put(out, "\""), p.decorations), "}"); }

// Discord's code blocks know eight text colours: a code goes only where the colour changes.
char* PutDiscordDecorations(char* out, Decorations d) { return PutEach(Put(out, "\x1b[0;"), d, {"1;", "", "4;"}); }
char* PutDiscordColour(char* out, Components c, const Components* previous, Paint p) {
  const int code = NearestDiscordColour(c);
  // Compares the codes, because different colours often fall on the same one of the eight.
  // Skipping the sequence keeps the message shorter, which counts against a limit of 2000.
  if (previous != nullptr && NearestDiscordColour(*previous) == code) return out;
  // The sequence starts with 0, which resets everything, so the decorations have to be written
  // again at each colour change. A bold letter in code 31 gives ESC[0;1;31m.
  return Put(PutDecimal(PutDiscordDecorations(out, p.decorations), static_cast<unsigned>(code)), "m");
}
// A plain letter keeps the colour before it; one that opens the line takes the decorations.
char* PutDiscordPlainOpen(char* out, PlainAfter after, Paint p) {
  // Keeps just the decorations that PutDiscordDecorations has a text for, so that the test below
  // does not take one it would pass over, such as italic, as a reason to write a sequence.
  const Decorations shown =
      Decorations::FromBits(p.decorations.Bits() & (Decorations{Decoration::Bold, Decoration::Underline}).Bits());
  if (after != PlainAfter::LineStart || shown.Empty()) return out;
  out = PutDiscordDecorations(out, shown);
  // The text ends in a semicolon whichever decorations are on, so the last byte can be
  // overwritten: bold with underline turns from ESC[0;1;4; into ESC[0;1;4m.
  out[-1] = 'm';  // in place of the semicolon a colour would follow
  return out;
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
     .putLineClose = PutFontLineClose,
     .family = CodeFamily::Web},
    {.name = "span",
     .description = "<span style=\"color:#RRGGBB\"> tags, letters escaped for HTML",
     .escape = LetterEscape::Html,
     .decorations = kWebDecorations,
     .putBefore = PutSpanOpen,
     .putAfter = PutSpanClose,
     .putPlainOpen = PutSpanPlainOpen,
     .putPlainClose = PutSpanPlainClose,
     .highlights = true,
     .family = CodeFamily::Web},
    {.name = "bbcode",
     .description = "[color=#RRGGBB] tags for forums, letters as they are",
     .decorations = kWebDecorations,
     .putLineOpen = PutBBCodeLineOpen,
     .putBefore = PutBBCodeOpen,
     .putAfter = PutBBCodeClose,
     .putLineClose = PutBBCodeLineClose,
     .family = CodeFamily::Web},
    {.name = "ansi",
     .description = "24-bit terminal colour, ESC[38;2;R;G;Bm, then ESC[0m",
     .escape = LetterEscape::Terminal,
     .decorations = kWebDecorations,
     .putBefore = PutAnsiColour,
     .putLineClose = PutSgrReset,
     .putPlainOpen = PutSgrPlainOpen,
     .highlights = true,
     .family = CodeFamily::Terminal,
     .look = Look::Terminal},
    {.name = "ansi256",
     .description = "the nearest of 256 terminal colours, ESC[38;5;Nm, then ESC[0m",
     .escape = LetterEscape::Terminal,
     .decorations = kWebDecorations,
     .putBefore = PutAnsi256Colour,
     .putLineClose = PutSgrReset,
     .putPlainOpen = PutSgrPlainOpen,
     .highlights = true,
     .shown = ShownByAnsi256,
     .family = CodeFamily::Terminal,
     .look = Look::Terminal},
    {.name = "ansi16",
     .description = "the nearest of the 16 standard terminal colours, ESC[3Nm",
     .escape = LetterEscape::Terminal,
     .decorations = kWebDecorations,
     .putBefore = PutAnsi16Colour,
     .putLineClose = PutSgrReset,
     .putPlainOpen = PutSgrPlainOpen,
     .highlights = true,
     .shown = ShownByAnsi16,
     .family = CodeFamily::Terminal,
     .look = Look::Terminal},
    // The letters alone, for a terminal or a reader that takes no colour: --recolour still
    // takes the terminal's codes out.
    {.name = "plain",
     .description = "the letters alone, no codes; control characters drawn",
     .escape = LetterEscape::Terminal,
     .family = CodeFamily::Terminal,
     .look = Look::Terminal},
    {.name = "json",
     .description = "a JSON array a line: [{\"letter\":\"a\",\"color\":\"#RRGGBB\"},...]",
     .escape = LetterEscape::Json,
     .decorations = kWebDecorations,
     .separator = ",",
     .emptyLine = "[]",
     .putLineOpen = PutJsonLineOpen,
     .putBefore = PutJsonLetterOpen,
     .putAfter = PutJsonLetterClose,
     .putLineClose = PutJsonLineClose,
     .putPlainOpen = PutJsonPlainOpen,
     .putPlainClose = PutJsonPlainClose},
    {.name = "mc-hex",
     .description = "Minecraft plugins' &#rrggbb at each colour change, & codes",
     .decorations = kEveryDecoration,
     .putBefore = PutMcHex,
     .putPlainOpen = PutAmpersandPlainOpen,
     .codesOnChange = true,
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "mc-x",
     .description = "Minecraft's &x&r&r&g&g&b&b at each colour change, & codes",
     .decorations = kEveryDecoration,
     .putBefore = PutMcX,
     .putPlainOpen = PutAmpersandPlainOpen,
     .codesOnChange = true,
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "mc-section",
     .description = "as mc-x with \u00a7 in place of &, for consoles and MOTDs",
     .decorations = kEveryDecoration,
     .putBefore = PutMcSection,
     .putPlainOpen = PutSectionPlainOpen,
     .codesOnChange = true,
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "minimessage",
     .description = "MiniMessage: <#rrggbb> at each colour change, escaped",
     .escape = LetterEscape::MiniMessage,
     .decorations = kEveryDecoration,
     .putLineOpen = PutMiniMessageLineOpen,
     .putBefore = PutMiniMessageColour,
     .codesOnChange = true,
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "minimessage-gradient",
     .description = "MiniMessage: one <gradient:#rrggbb:...> tag a line, shorter",
     .escape = LetterEscape::MiniMessage,
     .decorations = kEveryDecoration,
     .putLineOpen = PutMiniMessageLineOpen,
     .gradientOpen = "<gradient",
     .gradientClose = "</gradient>",
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "mc-json",
     .description = "Minecraft JSON text: [\"\",{\"text\":\"a\",\"color\":\"#rrggbb\"},...]",
     .escape = LetterEscape::Json,
     .decorations = kEveryDecoration,
     .separator = ",",
     .emptyLine = "[\"\"]",
     .putLineOpen = PutMcJsonLineOpen,
     .putBefore = PutMcJsonLetterOpen,
     .putAfter = PutMcJsonLetterClose,
     .putLineClose = PutJsonLineClose,
     .putPlainOpen = PutMcJsonPlainOpen,
     .putPlainClose = PutMcJsonPlainClose,
     .codesOnChange = true,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat},
    {.name = "mc-legacy",
     .description = "the nearest of Minecraft's 16 colours, &0 to &f, pre-1.16",
     .decorations = kEveryDecoration,
     .putBefore = PutMcLegacy,
     .putPlainOpen = PutAmpersandPlainOpen,
     .codesOnChange = true,
     .shown = ShownByJava,
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat,
     .palette = kJavaPalette},
    {.name = "mc-legacy-section",
     .description = "as mc-legacy with \u00a7 in place of &, for consoles and MOTDs",
     .decorations = kEveryDecoration,
     .putBefore = PutMcLegacySection,
     .putPlainOpen = PutSectionPlainOpen,
     .codesOnChange = true,
     .shown = ShownByJava,
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat,
     .palette = kJavaPalette},
    {.name = "mc-bedrock",
     .description = "the nearest of Bedrock's colours, \u00a70 to \u00a7u, for Geyser",
     .decorations = {Decoration::Bold, Decoration::Italic, Decoration::Obfuscated},
     .putLineOpen = PutBedrockLineOpen,
     .putBefore = PutBedrock,
     .codesOnChange = true,
     .shown = ShownByBedrock,
     .family = CodeFamily::Minecraft,
     .lineLimit = kChatLine,
     .lineLimitPlace = "chat",
     .look = Look::Chat,
     .palette = kBedrockPalette},
    {.name = "discord",
     .description = "a Discord ansi code block in its 8 colours; one message",
     .escape = LetterEscape::Discord,
     .decorations = {Decoration::Bold, Decoration::Underline},
     .putBefore = PutDiscordColour,
     .putLineClose = PutSgrReset,
     .putPlainOpen = PutDiscordPlainOpen,
     .codesOnChange = true,
     .outputOpen = "```ansi",
     .outputClose = "```",
     .messageLimit = 2000,
     .shown = ShownByDiscord,
     .family = CodeFamily::Terminal,
     .look = Look::CodeBlock},
};

// What --format auto stands for until it is resolved (AutoFormat.h): what every terminal
// format with colours can do, so that what is refused beside it does not hang on where the
// output goes.
constexpr OutputFormat kAutoFormat{.name = kAutoFormatName,
                                   .description = "what the terminal shows: plain, ansi16, ansi256 or ansi",
                                   .escape = LetterEscape::Terminal,
                                   .decorations = kWebDecorations,
                                   .highlights = true,
                                   .family = CodeFamily::Terminal,
                                   .look = Look::Terminal};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it
// and references to its entries.
std::span<const OutputFormat> OutputFormats() { return kFormats; }

const OutputFormat& AutoFormat() { return kAutoFormat; }
// Compares by name and not by address, so a copy of the format is recognised as well. The auto
// format is not in the table, so searches and lists over the table do not come across it.
bool IsAuto(const OutputFormat& format) { return format.name == kAutoFormatName; }

std::span<const Components, 16> Ansi16Palette() { return kAnsi16Palette; }

// Searches by squared distance in RGB, without a square root, as that would not change the order.
// For 255, 128, 0 the winner is index 3 (205, 205, 0) at 2500 + 5929 = 8429, ahead of pure red at
// 128 * 128 = 16384.
std::uint8_t NearestAnsi16(Components c) {
  std::uint8_t best = 0;
  int bestDistance = 0;
  for (std::uint8_t i = 0; i < kAnsi16Palette.size(); ++i) {
    const Components p = kAnsi16Palette[i];
    // The bytes are promoted to int before the subtraction, so a negative difference is kept. The
    // largest possible sum, 3 * 255 * 255 = 195075, fits with ease.
    const int dr = c.red - p.red, dg = c.green - p.green, db = c.blue - p.blue;
    const int distance = dr * dr + dg * dg + db * db;
    // The first entry sets the starting distance, and the strict comparison keeps the lower index
    // on a tie.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Returns a copy, so a caller can change the settings without touching the table. An unknown name
// gives an empty optional and not the default format; falling back is up to the caller.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  for (const OutputFormat& format : kFormats) {
    if (IsNamed(name, format.name)) return format;
  }
  return std::nullopt;
}

std::string UnshownDecorationError(const OutputFormat& format, Decorations asked) {
  // An empty string means that there is no error, so callers test for that.
  if (format.decorations.Covers(asked)) return {};
  std::string unshown, shown;
  for (const DecorationInfo& info : DecorationTable()) {
    if (!format.decorations.Has(info.decoration)) {
      // Names just the first decoration that is missing, in the table's order, even if more were
      // asked for. The loop still runs to the end, because the list of what the format does show
      // has to be complete.
      if (unshown.empty() && asked.Has(info.decoration)) unshown = info.name;
    } else {
      shown += (shown.empty() ? "" : ", ") + std::string(info.name);
    }
  }
  // Covers the case where the asked bits are not all covered but none of them belongs to a
  // decoration in the table: there is no name to report, so no error is made.
  if (unshown.empty()) return {};
  return "the " + std::string(format.name) + " format cannot show " + unshown + "; it shows " +
         (shown.empty() ? "none" : shown);
}

// Sorts the formats into those that show the decoration and those that do not, and words the
// answer from the shorter list. The names come in the table's order.
std::string WhereShown(Decoration decoration) {
  std::string in, notIn;
  std::size_t inCount = 0, notInCount = 0;
  for (const OutputFormat& format : kFormats) {
    const bool shows = format.decorations.Has(decoration);
    std::string& list = shows ? in : notIn;
    list += (list.empty() ? "" : ", ") + std::string(format.name);
    // The conditional yields the counter itself and not its value, so the increment reaches the
    // right one.
    ++(shows ? inCount : notInCount);
  }
  // Empty when every format shows the decoration, as there is then nothing worth saying.
  if (notInCount == 0) return {};
  // A tie, which with 18 formats is 9 against 9, takes the "not in" wording.
  return notInCount <= inCount ? "not in " + notIn : "only in " + in;
}

// Finds the best cube colour and the best grey apart and then takes the nearer. The first 16
// indexes are left out, because terminals often paint those their own way and their distance could
// not be known.
std::uint8_t NearestAnsi256(Components c) {
  const int channels[3] = {c.red, c.green, c.blue};
  // The cube's distance is a sum over independent channels: take each channel's nearest level,
  // the lower one on a tie, which also gives the lowest index among equally near cube colours.
  int cubeIndex = 0;
  int cubeDistance = 0;
  for (int channel : channels) {
    int best = 0;
    for (int level = 1; level < 6; ++level) {
      // The strict comparison is what keeps the lower level: 115 is 20 away from both 95 and 135
      // and stays with 95.
      if (std::abs(channel - kCubeLevels[level]) < std::abs(channel - kCubeLevels[best])) best = level;
    }
    // Builds the index as a base-6 number with red as the highest digit, the inverse of what
    // Ansi256Colour does. Levels 5, 3 and 0 give 5, then 33, then 198, which becomes index 214.
    cubeIndex = cubeIndex * 6 + best;
    cubeDistance += (channel - kCubeLevels[best]) * (channel - kCubeLevels[best]);
  }
  int greyIndex = 0;
  int greyDistance = 0;
  // The greys are spaced as in Ansi256Colour, and the two must change together. All 24 are tried,
  // since a grey's one value has to suit the three channels at once and cannot be picked channel
  // by channel.
  for (int i = 0; i < 24; ++i) {
    const int grey = 8 + 10 * i;
    int distance = 0;
    for (int channel : channels) distance += (channel - grey) * (channel - grey);
    if (i == 0 || distance < greyDistance) {
      greyIndex = i;
      greyDistance = distance;
    }
  }
  // The cube wins a tie. For 128, 128, 128 the cube offers 135 at a distance of 3 * 49 = 147, but
  // the ramp has 8 + 10 * 12 = 128 exactly, so the result is 232 + 12 = 244.
  return static_cast<std::uint8_t>(cubeDistance <= greyDistance ? 16 + cubeIndex : 232 + greyIndex);
}

namespace {

// Each channel's linear value, as WCAG 2's relative luminance takes it from its 8-bit value c:
// c/255/12.92 up to 0.03928, ((c/255 + 0.055)/1.055)^2.4 past it, in units of 10^-12, rounded.
// Every colour's luminance lies more than 5.9e-9 from the threshold below (the tests search
// them all), far past these values' error of 5e-13, so the choice made with them is exact.
constexpr std::uint64_t kLinear[256] = {
    0,
    303526984,
    607053967,
    910580951,
    1214107934,
    1517634918,
    1821161901,
    2124688885,
    2428215868,
    2731742852,
    3035269835,
    3346535764,
    3676507324,
    4024717018,
    4391442037,
    4776953481,
    5181516702,
    5605391624,
    6048833023,
    6512090793,
    6995410187,
    7499032043,
    8023192985,
    8568125618,
    9134058702,
    9721217320,
    10329823030,
    10960094006,
    11612245180,
    12286488357,
    12983032342,
    13702083047,
    14443843596,
    15208514423,
    15996293366,
    16807375753,
    17641954488,
    18500220128,
    19382360957,
    20288563057,
    21219010376,
    22173884793,
    23153366178,
    24157632449,
    25186859627,
    26241221895,
    27320891639,
    28426039504,
    29556834438,
    30713443733,
    31896033073,
    33104766571,
    34339806809,
    35601314875,
    36889450401,
    38204371595,
    39546235277,
    40915196907,
    42311410621,
    43735029257,
    45186204386,
    46665086337,
    48171824227,
    49706565984,
    51269458374,
    52860647023,
    54480276442,
    56128490050,
    57805430191,
    59511238163,
    61246054232,
    63010017653,
    64803266693,
    66625938644,
    68478169844,
    70360095697,
    72271850682,
    74213568380,
    76185381481,
    78187421805,
    80219820314,
    82282707130,
    84376211544,
    86500462037,
    88655586286,
    90841711183,
    93058962847,
    95307466631,
    97587347142,
    99898728247,
    102241733088,
    104616484091,
    107023102978,
    109461710778,
    111932427837,
    114435373827,
    116970667759,
    119538427988,
    122138772230,
    124771817561,
    127437680436,
    130136476690,
    132868321554,
    135633329655,
    138431615032,
    141263291140,
    144128470858,
    147027266498,
    149959789811,
    152926151996,
    155926463708,
    158960835061,
    162029375639,
    165132194502,
    168269400190,
    171441100733,
    174647403656,
    177888415984,
    181164244250,
    184474994500,
    187820772301,
    191201682741,
    194617830442,
    198069319560,
    201556253794,
    205078736390,
    208636870145,
    212230757414,
    215860500114,
    219526199729,
    223227957317,
    226965873510,
    230740048524,
    234550582161,
    238397573812,
    242281122466,
    246201326708,
    250158284730,
    254152094331,
    258182852922,
    262250657530,
    266355604803,
    270497791013,
    274677312060,
    278894263477,
    283148740430,
    287440837727,
    291770649818,
    296138270798,
    300543794416,
    304987314070,
    309468922818,
    313988713376,
    318546778125,
    323143209113,
    327778098057,
    332451536346,
    337163615048,
    341914424909,
    346704056355,
    351532599500,
    356400144146,
    361306779784,
    366252595599,
    371237680474,
    376262122991,
    381326011433,
    386429433787,
    391572477750,
    396755230726,
    401977779832,
    407240211902,
    412542613484,
    417885070848,
    423267669986,
    428690496614,
    434153636175,
    439657173841,
    445201194516,
    450785782838,
    456411023180,
    462076999654,
    467783796112,
    473531496148,
    479320183101,
    485149940056,
    491020849848,
    496932995061,
    502886458033,
    508881320855,
    514917665377,
    520995573204,
    527115125706,
    533276404011,
    539479489012,
    545724461370,
    552011401512,
    558340389634,
    564711505705,
    571124829465,
    577580440430,
    584078417891,
    590618840919,
    597201788364,
    603827338855,
    610495570808,
    617206562420,
    623960391675,
    630757136346,
    637596873994,
    644479681971,
    651405637420,
    658374817279,
    665387298282,
    672443156958,
    679542469633,
    686685312435,
    693871761292,
    701101891933,
    708375779892,
    715693500506,
    723055128922,
    730460740090,
    737910408773,
    745404209540,
    752942216776,
    760524504675,
    768151147248,
    775822218317,
    783537791526,
    791297940333,
    799102738014,
    806952257669,
    814846572216,
    822785754396,
    830769876775,
    838799011741,
    846873231510,
    854992608124,
    863157213454,
    871367119199,
    879622396888,
    887923117882,
    896269353374,
    904661174391,
    913098651793,
    921581856277,
    930110858375,
    938685728458,
    947306536733,
    955973353249,
    964686247894,
    973445290398,
    982250550333,
    991102097114,
    1000000000000,
};
// The luminance L at which black and white text have the same contrast, (L + 0.05)^2 = 0.0525,
// that is sqrt(0.0525) - 0.05, in units of 10^-16, rounded up.
constexpr std::uint64_t kEvenLuminance = 1791287847477921;

}  // namespace

// Works in whole numbers, so the answer is the same on every machine. The table's unit of 10^-12
// times the weights' 10^-4 gives 10^-16, the unit of the threshold. The weights add up to 10000,
// so white reaches 10^16, well within 64 bits.
bool BlackTextOn(Components c) {
  // 0.2126 R + 0.7152 G + 0.0722 B, the weights in units of 10^-4.
  const std::uint64_t luminance = 2126 * kLinear[c.red] + 7152 * kLinear[c.green] + 722 * kLinear[c.blue];
  // Pure red comes to 2.126 * 10^15, past the threshold of about 1.791 * 10^15, and takes black
  // text; pure blue comes to 0.722 * 10^15 and takes white.
  return luminance >= kEvenLuminance;
}

// Spreads the stops evenly over the line's code points and gives each letter the colour at its
// first one. The result has one colour per letter, in order. There must be at least one stop,
// because the count is used as a divisor and has 1 taken from it.
std::vector<Components> GradientTagColours(std::span<const TColor> stops, std::span<const std::string_view> letters) {
  std::size_t codePoints = 0;
  for (const std::string_view letter : letters) {
    // Counts the bytes that start a code point in UTF-8: continuation bytes have the top bits 10
    // and add 0. A two-byte é therefore counts once, and a letter with a combining mark counts
    // twice.
    for (const char byte : letter) codePoints += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }
  const std::size_t count = stops.size();
  // The distance along the stops per code point. Three stops over five code points give 2 / 4 =
  // 0.5, so the letters sit at 0, 0.5, 1, 1.5 and 2. With one code point or none the divisor would
  // be zero or wrap round, so everything stays at the first stop.
  const double m = codePoints <= 1 ? 0.0 : static_cast<double>(count - 1) / static_cast<double>(codePoints - 1);
  std::vector<Components> colours;
  colours.reserve(letters.size());
  std::size_t first = 0;  // the letter's first code point
  for (const std::string_view letter : letters) {
    const double x = static_cast<double>(first) * m;
    const double below = std::floor(x);
    // The letter lies between the stops on either side of x; where x is whole, both are the same
    // stop and no mixing takes place.
    const Components a = ComponentsOf(stops[static_cast<std::size_t>(below) % count]);
    // At the end of the line the product may round to just above the last stop's number, and ceil
    // would then give count itself. The remainder keeps the index inside the stops.
    const Components b = ComponentsOf(stops[static_cast<std::size_t>(std::ceil(x)) % count]);
    // Each step its own statement, so that no compiler fuses the product and the sum.
    const float t = static_cast<float>(x) - static_cast<float>(below);
    const auto mix = [t](std::uint8_t from, std::uint8_t to) {
      // The difference is taken as an int and is negative where the channel falls from one stop to
      // the next, so one formula serves both directions.
      const float product = t * static_cast<float>(to - from);
      const float sum = static_cast<float>(from) + product;
      const float whole = std::floor(sum);
      // Rounds halves up: halfway from 0 to 255 is 127.5 and gives 128, and so does halfway from
      // 255 to 0. As t stays below 1, the result lies between the two channel values and fits a
      // byte.
      return static_cast<std::uint8_t>(whole + (sum - whole >= 0.5f ? 1.0f : 0.0f));
    };
    colours.push_back({mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)});
    // Moves on only after the letter's colour is taken, and by all its code points, so a letter
    // made of several leaves a wider step before the next one.
    for (const char byte : letter) first += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }
  return colours;
}

// The palette must not be empty, as its first entry is the starting guess. The result refers into
// the palette and not to a copy, so it is valid for as long as the palette's storage is.
const PaletteColour& NearestInPalette(std::span<const PaletteColour> palette, Components c) {
  const auto distance = [c](Components p) {
    const int dr = c.red - p.red, dg = c.green - p.green, db = c.blue - p.blue;
    return dr * dr + dg * dg + db * db;
  };
  const PaletteColour* best = &palette.front();
  int bestDistance = distance(best->colour);
  for (const PaletteColour& entry : palette.subspan(1)) {
    // An equal distance does not replace the best so far, so the earlier entry wins. In the
    // Bedrock table that favours Java's 16 colours over the ones that come after them.
    if (const int d = distance(entry.colour); d < bestDistance) best = &entry, bestDistance = d;
  }
  return *best;
}

// Accepts codes from 30 to 37, the range that NearestDiscordColour returns; the code is not
// checked, and another one would index outside the palette.
Components DiscordColour(int code) { return kDiscordPalette[code - 30]; }

// Returns the SGR code and not the index, ready to be written in a sequence or handed to
// DiscordColour. Pure red is nearest to the entry 220, 50, 47 at 1225 + 2500 + 2209 = 5934, so it
// gives 31.
int NearestDiscordColour(Components c) {
  const auto& kPalette = kDiscordPalette;
  int best = 0;
  int bestDistance = 0;
  for (int i = 0; i < 8; ++i) {
    const int dr = c.red - kPalette[i].red, dg = c.green - kPalette[i].green, db = c.blue - kPalette[i].blue;
    const int distance = dr * dr + dg * dg + db * db;
    // As in the other searches, the first entry sets the distance and ties go to the lower code.
    // PutDiscordColour relies on this giving the same answer each time for the same colour, since
    // it compares two results to see a change.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return 30 + best;
}

}  // namespace tintwright
