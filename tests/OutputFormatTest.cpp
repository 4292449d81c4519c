#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "markup/colour/ColourStops.h"
#include "markup/colour/WebColour.h"
#include "markup/core/Letters.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {
namespace {

// One row of the table below. The name serves twice: it looks the format up and, through TestName,
// labels the test.
struct FormatCase {
  const char* name;
  std::string text;
  std::string markup;
};

// The fixture holds no state; it only hands a FormatCase to the TEST_P body through GetParam().
class FormatTest : public testing::TestWithParam<FormatCase> {};

// GoogleTest accepts only letters, digits and underscores in a parameter's test name, so "mc-hex"
// has to become "mc_hex". Names must also stay unique after the change.
std::string TestName(std::string_view name) {
  std::string test(name);
  std::replace(test.begin(), test.end(), '-', '_');
  return test;
}

// Generates a line in the default gradient. The lookup is dereferenced unchecked, so the format
// must be a name OutputFormatNamed knows.
std::string Markup(std::string_view text, std::string_view format, Decorations decorations = {}) {
  MarkupOptions options;
  options.format = *OutputFormatNamed(format);
  options.decorations = decorations;
  // Far above the longest text passed to this helper, the 66 code points of the terminal test, so
  // the cap cuts nothing.
  options.maxLetters = 1000;
  return GenerateMarkup(text, options).markup;
}

// Red to blue over the six letters < & > " ' é: 255/5 = 51 a step.
TEST_P(FormatTest, WritesTheLineInItsFormat) {
  const FormatCase& c = GetParam();
  const std::optional<OutputFormat> format = OutputFormatNamed(c.name);
  // ASSERT rather than EXPECT: the test must stop here on an unknown name, since the optional is
  // dereferenced below.
  ASSERT_TRUE(format);
  MarkupOptions options;
  options.format = *format;
  EXPECT_EQ(GenerateMarkup(c.text, options).markup, c.markup);
}

const std::string kSpecials = "<&>\"'\u00e9";

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    testing::Values(
        FormatCase{"font", kSpecials,
                   "<font color=FF0000><</font><font color=CC0033>&</font><font color=990066>></font>"
                   "<font color=660099>\"</font><font color=3300CC>'</font><font color=0000FF>\u00e9</font>"},
        FormatCase{"span", kSpecials,
                   "<span style=\"color:#FF0000\">&lt;</span><span style=\"color:#CC0033\">&amp;</span>"
                   "<span style=\"color:#990066\">&gt;</span><span style=\"color:#660099\">&quot;</span>"
                   "<span style=\"color:#3300CC\">'</span><span style=\"color:#0000FF\">\u00e9</span>"},
        FormatCase{"bbcode", kSpecials,
                   "[color=#FF0000]<[/color][color=#CC0033]&[/color][color=#990066]>[/color]"
                   "[color=#660099]\"[/color][color=#3300CC]'[/color][color=#0000FF]\u00e9[/color]"},
        FormatCase{"ansi", kSpecials,
                   "\x1b[38;2;255;0;0m<\x1b[38;2;204;0;51m&\x1b[38;2;153;0;102m>\x1b[38;2;102;0;153m\""
                   "\x1b[38;2;51;0;204m'\x1b[38;2;0;0;255m\u00e9\x1b[0m"},
        // 204;0;51 is nearest 161 (215;0;95), 153;0;102 nearest 89 (135;0;95), and so on.
        FormatCase{
            "ansi256", kSpecials,
            "\x1b[38;5;196m<\x1b[38;5;161m&\x1b[38;5;89m>\x1b[38;5;54m\"\x1b[38;5;56m'\x1b[38;5;21m\u00e9\x1b[0m"},
        // Nearest of the 16: FF0000 is bright red (91); CC0033 and 990066 red (31); 660099
        // magenta (35); 3300CC and 0000FF blue (34), a code for each letter.
        FormatCase{"ansi16", kSpecials, "\x1b[91m<\x1b[31m&\x1b[31m>\x1b[35m\"\x1b[34m'\x1b[34m\u00e9\x1b[0m"},
        FormatCase{"plain", kSpecials, kSpecials},
        FormatCase{"json", kSpecials,
                   "[{\"letter\":\"<\",\"color\":\"#FF0000\"},{\"letter\":\"&\",\"color\":\"#CC0033\"},"
                   "{\"letter\":\">\",\"color\":\"#990066\"},{\"letter\":\"\\\"\",\"color\":\"#660099\"},"
                   "{\"letter\":\"'\",\"color\":\"#3300CC\"},{\"letter\":\"\u00e9\",\"color\":\"#0000FF\"}]"},
        // The Minecraft formats write lower-case digits; in them only MiniMessage escapes.
        FormatCase{"mc-hex", kSpecials, "&#ff0000<&#cc0033&&#990066>&#660099\"&#3300cc'&#0000ff\u00e9"},
        FormatCase{"mc-x", kSpecials,
                   "&x&f&f&0&0&0&0<&x&c&c&0&0&3&3&&x&9&9&0&0&6&6>&x&6&6&0&0&9&9\"&x&3&3&0&0&c&c'"
                   "&x&0&0&0&0&f&f\u00e9"},
        FormatCase{
            "mc-section", kSpecials,
            "\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70<\u00a7x\u00a7c\u00a7c\u00a70\u00a70\u00a73\u00a73&"
            "\u00a7x\u00a79\u00a79\u00a70\u00a70\u00a76\u00a76>\u00a7x\u00a76\u00a76\u00a70\u00a70\u00a79\u00a79\""
            "\u00a7x\u00a73\u00a73\u00a70\u00a70\u00a7c\u00a7c'"
            "\u00a7x\u00a70\u00a70\u00a70\u00a70\u00a7f\u00a7f\u00e9"},
        FormatCase{"minimessage", "\\<>" + kSpecials.substr(3),
                   "<#ff0000>\\\\<#cc0033>\\<<#990066>><#660099>\"<#3300cc>'<#0000ff>\u00e9"},
        FormatCase{"mc-json", kSpecials,
                   "[\"\",{\"text\":\"<\",\"color\":\"#ff0000\"},{\"text\":\"&\",\"color\":\"#cc0033\"},"
                   "{\"text\":\">\",\"color\":\"#990066\"},{\"text\":\"\\\"\",\"color\":\"#660099\"},"
                   "{\"text\":\"'\",\"color\":\"#3300cc\"},{\"text\":\"\u00e9\",\"color\":\"#0000ff\"}]"},
        // The nearest of the 16 colours: 4 (AA0000) for the first two, 5 (AA00AA) for the next two,
        // 1 (0000AA) for the last two; Bedrock's own colours are none of them nearer.
        FormatCase{"mc-legacy", kSpecials, "&4<&&5>\"&1'\u00e9"},
        FormatCase{"mc-legacy-section", kSpecials, "\u00a74<&\u00a75>\"\u00a71'\u00e9"},
        FormatCase{"mc-bedrock", kSpecials, "\u00a74<&\u00a75>\"\u00a71'\u00e9"},
        // Discord's nearest colours: 31 for the first two, then 35, 30 and 34 for the last two; a
        // code only where the colour changes, the message in its fences.
        FormatCase{"discord", kSpecials, "```ansi\n\x1b[0;31m<&\x1b[0;35m>\x1b[0;30m\"\x1b[0;34m'\u00e9\x1b[0m\n```"}),
    [](const auto& info) { return TestName(info.param.name); });

// What JSON requires of a string: quote, backslash and every control character escaped.
TEST(OutputFormat, JsonEscapesWhatItMust) {
  MarkupOptions options;
  options.gradient = GradientThrough(std::array<TColor, 2>{0, 0});
  options.format = *OutputFormatNamed("json");
  options.maxLetters = 100;
  std::string text = "\\";
  for (char ch = 0; ch < 0x20; ++ch) text += ch;
  text += "\x7f";
  std::string expected = "[{\"letter\":\"\\\\\",\"color\":\"#000000\"}";
  for (const char* escaped :
       {"\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007", "\\b",
        "\\t",     "\\n",     "\\u000B", "\\f",     "\\r",     "\\u000E", "\\u000F", "\\u0010", "\\u0011",
        "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017", "\\u0018", "\\u0019", "\\u001A",
        "\\u001B", "\\u001C", "\\u001D", "\\u001E", "\\u001F", "\x7f"}) {
    expected += std::string(",{\"letter\":\"") + escaped + "\",\"color\":\"#000000\"}";
  }
  // CR LF is one letter; the escapes still follow byte by byte.
  const std::string crlf = "\\r\\n";
  EXPECT_EQ(GenerateMarkup(text, options).markup, expected + "]");
  EXPECT_EQ(GenerateMarkup("\r\n", options).markup, "[{\"letter\":\"" + crlf + "\",\"color\":\"#000000\"}]");
}

TEST(OutputFormat, EmptyLineAndUnknownName) {
  // The formats that write something even for an empty line. One not listed must give an empty
  // string, so a new format with a fixed frame needs an entry here.
  const std::map<std::string_view, std::string> kNotEmpty{
      {"json", "[]"}, {"mc-json", "[\"\"]"}, {"discord", "```ansi\n\n```"}};
  for (const OutputFormat& format : OutputFormats()) {
    const auto found = kNotEmpty.find(format.name);
    // Decorations wrap letters, not nothing.
    EXPECT_EQ(Markup("", format.name, format.decorations), found == kNotEmpty.end() ? "" : found->second)
        << format.name;
  }
  // Lookup ignores case and returns the format with its own spelling.
  EXPECT_EQ(OutputFormatNamed("MC-Hex")->name, "mc-hex");
  EXPECT_FALSE(OutputFormatNamed("html"));
  // A known name with a letter added must not match: the whole name counts.
  EXPECT_FALSE(OutputFormatNamed("fonts"));
}

// One row: a format name the lookup must know, the decorations asked for, and the full expected
// line.
struct DecorationCase {
  const char* format;
  Decorations decorations;
  std::string markup;  // of "ab", red to blue
};

constexpr Decorations kB{Decoration::Bold}, kI{Decoration::Italic}, kU{Decoration::Underline},
    kS{Decoration::Strikethrough}, kO{Decoration::Obfuscated};
constexpr Decorations kBIUS{Decoration::Bold, Decoration::Italic, Decoration::Underline, Decoration::Strikethrough};

// Each format writes the decorations it shows in the table's order, whatever order they were
// asked in, and with none writes exactly what it always has.
TEST(OutputFormat, WritesDecorations) {
  const DecorationCase cases[] = {
      {"font", kBIUS, "<b><i><u><s><font color=FF0000>a</font><font color=0000FF>b</font></s></u></i></b>"},
      {"font",
       {Decoration::Strikethrough, Decoration::Italic},
       "<i><s><font color=FF0000>a</font><font color=0000FF>b</font></s></i>"},
      {"span", kBIUS,
       "<span style=\"color:#FF0000;font-weight:bold;font-style:italic;text-decoration:underline "
       "line-through\">a</span>"
       "<span style=\"color:#0000FF;font-weight:bold;font-style:italic;text-decoration:underline "
       "line-through\">b</span>"},
      {"span", kU,
       "<span style=\"color:#FF0000;text-decoration:underline\">a</span>"
       "<span style=\"color:#0000FF;text-decoration:underline\">b</span>"},
      {"span",
       {Decoration::Italic, Decoration::Strikethrough},
       "<span style=\"color:#FF0000;font-style:italic;text-decoration:line-through\">a</span>"
       "<span style=\"color:#0000FF;font-style:italic;text-decoration:line-through\">b</span>"},
      {"bbcode", kBIUS, "[b][i][u][s][color=#FF0000]a[/color][color=#0000FF]b[/color][/s][/u][/i][/b]"},
      {"bbcode", kU, "[u][color=#FF0000]a[/color][color=#0000FF]b[/color][/u]"},
      {"ansi", kBIUS, "\x1b[1;3;4;9;38;2;255;0;0ma\x1b[1;3;4;9;38;2;0;0;255mb\x1b[0m"},
      {"ansi256", {Decoration::Underline, Decoration::Bold}, "\x1b[1;4;38;5;196ma\x1b[1;4;38;5;21mb\x1b[0m"},
      {"json", kBIUS,
       "[{\"letter\":\"a\",\"color\":\"#FF0000\",\"bold\":true,\"italic\":true,\"underline\":true,"
       "\"strikethrough\":true},{\"letter\":\"b\",\"color\":\"#0000FF\",\"bold\":true,\"italic\":true,"
       "\"underline\":true,\"strikethrough\":true}]"},
      {"json", kI,
       "[{\"letter\":\"a\",\"color\":\"#FF0000\",\"italic\":true},"
       "{\"letter\":\"b\",\"color\":\"#0000FF\",\"italic\":true}]"},
      // A colour code resets the formatting there, so the codes follow each colour code.
      {"mc-hex", kEveryDecoration, "&#ff0000&l&o&n&m&ka&#0000ff&l&o&n&m&kb"},
      {"mc-x", kB, "&x&f&f&0&0&0&0&la&x&0&0&0&0&f&f&lb"},
      {"mc-section", kO,
       "\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70\u00a7ka"
       "\u00a7x\u00a70\u00a70\u00a70\u00a70\u00a7f\u00a7f\u00a7kb"},
      {"minimessage", kEveryDecoration, "<bold><italic><underlined><strikethrough><obfuscated><#ff0000>a<#0000ff>b"},
      {"minimessage", {Decoration::Obfuscated, Decoration::Italic}, "<italic><obfuscated><#ff0000>a<#0000ff>b"},
      {"mc-json", kEveryDecoration,
       "[\"\",{\"text\":\"a\",\"color\":\"#ff0000\",\"bold\":true,\"italic\":true,\"underlined\":true,"
       "\"strikethrough\":true,\"obfuscated\":true},{\"text\":\"b\",\"color\":\"#0000ff\",\"bold\":true,"
       "\"italic\":true,\"underlined\":true,\"strikethrough\":true,\"obfuscated\":true}]"},
      {"mc-json", kS,
       "[\"\",{\"text\":\"a\",\"color\":\"#ff0000\",\"strikethrough\":true},"
       "{\"text\":\"b\",\"color\":\"#0000ff\",\"strikethrough\":true}]"},
      {"mc-legacy", kEveryDecoration, "&4&l&o&n&m&ka&1&l&o&n&m&kb"},
      {"mc-legacy-section", kO, "\u00a74\u00a7ka\u00a71\u00a7kb"},
      // Bedrock keeps the formatting across a colour code: its codes open the line, once.
      {"mc-bedrock",
       {Decoration::Obfuscated, Decoration::Bold, Decoration::Italic},
       "\u00a7l\u00a7o\u00a7k\u00a74a\u00a71b"},
      {"discord", {Decoration::Underline, Decoration::Bold}, "```ansi\n\x1b[0;1;4;31ma\x1b[0;1;4;34mb\x1b[0m\n```"},
      {"discord", kU, "```ansi\n\x1b[0;4;31ma\x1b[0;4;34mb\x1b[0m\n```"},
  };
  for (const DecorationCase& c : cases) {
    EXPECT_EQ(Markup("ab", c.format, c.decorations), c.markup) << c.format << " " << int{c.decorations.Bits()};
  }
}

// Which decorations each format shows, as the tool and the page check them before writing.
TEST(OutputFormat, SaysWhichDecorationItCannotShow) {
  const struct {
    const char* format;
    Decorations asked;
    std::string error;
  } cases[] = {
      {"font", kBIUS, ""},
      {"font",
       {Decoration::Bold, Decoration::Obfuscated},
       "the font format cannot show obfuscated; it shows bold, italic, underline, strikethrough"},
      {"json", kO, "the json format cannot show obfuscated; it shows bold, italic, underline, strikethrough"},
      {"mc-json", kEveryDecoration, ""},
      {"discord", {Decoration::Bold, Decoration::Underline}, ""},
      {"discord",
       {Decoration::Strikethrough, Decoration::Italic},
       "the discord format cannot show italic; it shows bold, underline"},
      {"discord", kO, "the discord format cannot show obfuscated; it shows bold, underline"},
      {"plain", {}, ""},
      {"plain", {Decoration::Italic}, "the plain format cannot show italic; it shows none"},
      // Bedrock's codes m and n name colours there.
      {"mc-bedrock", {Decoration::Bold, Decoration::Italic, Decoration::Obfuscated}, ""},
      {"mc-bedrock", kU, "the mc-bedrock format cannot show underline; it shows bold, italic, obfuscated"},
      {"mc-bedrock", kS, "the mc-bedrock format cannot show strikethrough; it shows bold, italic, obfuscated"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnshownDecorationError(*OutputFormatNamed(c.format), c.asked), c.error)
        << c.format << " " << int{c.asked.Bits()};
  }
  for (const DecorationInfo& info : DecorationTable())
    EXPECT_EQ(DecorationNamed(info.name), info.decoration) << info.name;
  EXPECT_EQ(DecorationNamed("Bold"), Decoration::Bold);
  EXPECT_FALSE(DecorationNamed("bol"));
}

std::string Utf8(char32_t c) {
  std::string bytes;
  if (c < 0x80) return bytes += static_cast<char>(c), bytes;
  if (c < 0x800) return bytes = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 63))};
  return bytes = {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 63)),
                  static_cast<char>(0x80 | (c & 63))};
}

// A code only where the colour shown changes: the letters of a group, or of one nearest colour,
// share one, through a space left plain too; the letter after a code's sign (& or the section
// sign) takes its code again, so that the two never read as a code; and in mc-json one
// component holds a run.
TEST(OutputFormat, WritesACodeOnlyWhereTheColourChanges) {
  const struct {
    const char* format;
    std::size_t group;
    bool skipSpaces;
    TColor from, to;
    std::string text;
    std::string markup;
  } cases[] = {
      {"mc-hex", 2, false, 0x0000FF, 0xFF0000, "abcd", "&#ff0000ab&#0000ffcd"},
      {"mc-hex", 2, true, 0x0000FF, 0xFF0000, "a bcd", "&#ff0000a b&#0000ffcd"},
      {"mc-x", 4, false, 0x0000FF, 0xFF0000, "a&lb", "&x&f&f&0&0&0&0a&&x&f&f&0&0&0&0lb"},
      {"mc-section", 4, false, 0x0000FF, 0xFF0000, "a\u00a7lb",
       "\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70a\u00a7\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70lb"},
      {"minimessage", 2, false, 0x0000FF, 0xFF0000, "a<bc", "<#ff0000>a\\<<#0000ff>bc"},
      {"mc-json", 2, true, 0x0000FF, 0xFF0000, "ab c",
       "[\"\",{\"text\":\"ab\",\"color\":\"#ff0000\"},{\"text\":\" \"},{\"text\":\"c\",\"color\":\"#0000ff\"}]"},
      {"mc-legacy", 1, false, 0x0000FF, 0x0000EE, "a&cd", "&4a&&4cd"},
      {"mc-legacy-section", 1, true, 0x0000FF, 0xFF0000, "ab cdef", "\u00a74ab \u00a75cd\u00a71ef"},
      // aa0055 is nearer redstone (971607) than 4 (AA0000) or 5 (AA00AA).
      {"mc-bedrock", 1, false, 0x0000FF, 0xFF0000, " abcdef", "\u00a74 a\u00a7mb\u00a75c\u00a71def"},
  };
  for (const auto& c : cases) {
    MarkupOptions options;
    options.format = *OutputFormatNamed(c.format);
    options.gradient = GradientThrough(std::vector<TColor>{c.from, c.to});
    options.group = c.group;
    options.skipSpaces = c.skipSpaces;
    options.maxLetters = 1000;
    EXPECT_EQ(GenerateMarkup(c.text, options).markup, c.markup) << c.format << " " << c.text;
  }
}

// The palettes' colours as the game shows them, by code: each is its own nearest colour, shown
// as itself, and a tie goes to the lower code (000055 lies as near 0 as 1).
TEST(OutputFormat, WritesEachPaletteColourByItsCode) {
  const std::string java =
      "0000000 10000AA 200AA00 300AAAA 4AA0000 5AA00AA 6FFAA00 7AAAAAA 8555555 95555FF a55FF55 "
      "b55FFFF cFF5555 dFF55FF eFFFF55 fFFFFFF";
  const std::string bedrock = java +
                              " gDDD605 hE3D4D1 iCECACA j443A3B m971607 nB4684D pDEB12D q47A036 s2CBAA8 "
                              "t21497B u9A5CC6";
  for (const auto& [format, sign, palette] :
       {std::tuple{"mc-legacy", "&", java}, std::tuple{"mc-legacy-section", "\u00a7", java},
        std::tuple{"mc-bedrock", "\u00a7", bedrock}}) {
    const OutputFormat f = *OutputFormatNamed(format);
    EXPECT_EQ(f.palette.size(), palette.size() / 8 + 1) << format;
    for (std::size_t at = 0; at < palette.size(); at += 8) {
      const char code = palette[at];
      const TColor colour = *ParseWebColour("#" + palette.substr(at + 1, 6));
      MarkupOptions options;
      options.format = f;
      options.gradient = GradientThrough(std::vector<TColor>{colour, colour});
      EXPECT_EQ(GenerateMarkup("x", options).markup, sign + std::string(1, code) + "x") << format << " " << code;
      EXPECT_EQ(f.shown(ComponentsOf(colour)), ComponentsOf(colour)) << format << " " << code;
    }
    EXPECT_EQ(NearestInPalette(f.palette, {0, 0, 0x55}).code, '0') << format;
  }
}

// What reaches a terminal from a terminal format: its own SGR sequences and the letters drawn,
// every control character but TAB shown as a picture of it (C0 at U+2400 + code, DEL at
// U+2421) and every C1 control as U+FFFD, so that no letter can act on the terminal.
TEST(OutputFormat, TerminalFormatsSendNoControlCharacter) {
  std::string text, drawn;
  for (char32_t c = 0; c <= 0x9F; c = c == 0x1F ? 0x7F : c + 1) {
    text += Utf8(c);
    drawn += c == U'\t' ? "\t" : c < 0x20 ? Utf8(0x2400 + c) : c == 0x7F ? Utf8(0x2421) : Utf8(0xFFFD);
  }
  text += "\u00e9";
  drawn += "\u00e9";
  const std::regex ownSequences("\x1b\\[[0-9;]*m|^```ansi\n|\n```$");
  for (const char* format : {"ansi", "ansi256", "ansi16", "plain", "discord"}) {
    for (const Decorations decorations : {Decorations{}, Decorations{Decoration::Bold}}) {
      if (!OutputFormatNamed(format)->decorations.Covers(decorations)) continue;
      EXPECT_EQ(std::regex_replace(Markup(text, format, decorations), ownSequences, ""), drawn)
          << format << " " << int{decorations.Bits()};
    }
  }
  // The formats whose readers are not terminals keep the letters as they were.
  EXPECT_EQ(Markup("\x1b", "font"), "<font color=FF0000>\x1b</font>");
}

// Three backticks in a row would close Discord's code block: a U+200B goes before each that
// would be a third, counting across letters of one colour; a colour code between breaks a run.
TEST(OutputFormat, DiscordNeverWritesThreeBackticks) {
  // The line is given without fences and final reset, which the loop adds. After an inserted
  // U+200B the count starts again, so five backticks become two, two and one. A combining accent
  // after the first backtick breaks the run, while one after the third comes too late to do so.
  const struct {
    std::string text;
    std::vector<TColor> stops;
    std::string line;
  } cases[] = {
      {"``", {0, 0}, "\x1b[0;30m``"},
      {"```", {0, 0}, "\x1b[0;30m``\u200b`"},
      {"a`````b", {0, 0}, "\x1b[0;30ma``\u200b``\u200b`b"},
      {"`\u0300``", {0, 0}, "\x1b[0;30m`\u0300``"},
      {"```\u0300", {0, 0}, "\x1b[0;30m``\u200b`\u0300"},
      // Red, purple, blue: 31, 35 and 34, so a code stands between each two backticks.
      {"```", {clRed, clBlue}, "\x1b[0;31m`\x1b[0;35m`\x1b[0;34m`"},
  };
  for (const auto& c : cases) {
    MarkupOptions options;
    options.format = *OutputFormatNamed("discord");
    options.gradient = GradientThrough(c.stops);
    EXPECT_EQ(GenerateMarkup(c.text, options).markup, "```ansi\n" + c.line + "\x1b[0m\n```") << c.text;
  }
}

// maxLetters cuts the line, and a writer that keeps several counts gives each its own ramp.
TEST(MarkupWriter, EachLetterCountKeepsItsOwnColours) {
  MarkupOptions options;
  options.maxLetters = 3;
  MarkupWriter writer(options);
  std::string out;
  // The counts run 3, 2, 3, 1 after the cut. Returning to three after two shows that the ramp for
  // two letters did not replace the earlier one.
  for (const char* line : {"abcdef", "ab", "abc", "a"}) {
    // The letters are views into the line, so the line must outlive them; string literals do.
    const std::vector<std::string_view> letters = SplitLetters(line, options.maxLetters);
    writer.AppendLine(out, letters);
    out += '\n';
  }
  // With three letters the middle one is halfway, 255 / 2 rounded up to 128, hence 800080.
  // "abcdef" is cut to "abc" and gets the same colours.
  EXPECT_EQ(out,
            "<font color=FF0000>a</font><font color=800080>b</font><font color=0000FF>c</font>\n"
            "<font color=FF0000>a</font><font color=0000FF>b</font>\n"
            "<font color=FF0000>a</font><font color=800080>b</font><font color=0000FF>c</font>\n"
            "<font color=FF0000>a</font>\n");
  options.maxLetters = MaxLettersLimit;
  const GeneratedMarkup wide = GenerateMarkup(std::string(MaxLettersLimit + 5, 'x'), options);
  // ASSERT, so that back() is not reached with a wrong count.
  ASSERT_EQ(wide.letters.size(), MaxLettersLimit);
  // The last letter kept is fully blue: the ramp spans the letters after the cut, not the five
  // extra ones in the text.
  EXPECT_EQ(wide.letters.back().previewColor, clBlue);
}

// nullopt marks a text the parser must refuse.
struct ColourCase {
  const char* text;
  std::optional<TColor> colour;
};

TEST(WebColour, ParsesTheWebsForms) {
  const std::vector<ColourCase> cases{
      {"#102030", 0x302010},
      {"102030", 0x302010},
      {"#aBcDeF", 0xEFCDAB},
      {"#F0A", 0xAA00FF},
      {"#fff", 0xFFFFFF},
      {"FFF", std::nullopt},
      {"#FFFF", 0xFFFFFF},
      {"#GG0000", std::nullopt},
      {"FF00001", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
      {"##FFFFFF", std::nullopt},
      {" FFFFFF", std::nullopt},
      // An opacity, with the '#' only, is taken where it is full.
      {"#102030ff", 0x302010},
      {"#102030FF", 0x302010},
      {"#F0Af", 0xAA00FF},
      {"#F0AF", 0xAA00FF},
      {"#102030fe", std::nullopt},
      {"#102030f", std::nullopt},
      {"102030ff", std::nullopt},
      {"#F0Ae", std::nullopt},
      {"#F0A0", std::nullopt},
      {"#10203gff", std::nullopt},
      {"#FFFFFFFFF", std::nullopt},
  };
  for (const ColourCase& c : cases) EXPECT_EQ(ParseWebColour(c.text), c.colour) << c.text;
}

TEST(WebColour, RefusesAnOpacityThatIsNotFullSayingColoursAreOpaque) {
  const std::vector<std::pair<const char*, std::string>> cases{
      {"#10203080", "'#10203080' is partly transparent, but colours here are opaque: give an opacity of ff, or none"},
      {" #F0A7 ", "'#F0A7' is partly transparent, but colours here are opaque: give an opacity of f, or none"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(ParseColour(text), std::nullopt) << text;
    EXPECT_EQ(NotAColourMessage(text), message) << text;
  }
}

// The palette written out entry by entry, searched in index order.
int NearestByBruteForce(Components c) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  // -1 means nothing chosen yet, so the first entry is taken whatever its distance.
  int best = -1;
  long bestDistance = 0;
  // Entries 0 to 15 are left out because terminals let users redefine them.
  for (int index = 16; index < 256; ++index) {
    int r, g, b;
    // Entries 16 to 231 are a 6 x 6 x 6 cube with blue changing fastest. For 161 the offset is
    // 145: 145 / 36 = 4 gives 215, 24 % 6 = 0 gives 0, 145 % 6 = 1 gives 95.
    if (index < 232) {
      r = kLevels[(index - 16) / 36];
      g = kLevels[(index - 16) / 6 % 6];
      b = kLevels[(index - 16) % 6];
    } else {
      // The last 24 entries are greys from 8 to 238 in steps of 10.
      r = g = b = 8 + 10 * (index - 232);
    }
    const long distance = (c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) + (c.blue - b) * (c.blue - b);
    // Strictly less, so a tie keeps the lower index. NearestAnsi256 has to break ties the same
    // way.
    if (best < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

TEST(NearestAnsi256, AgreesWithASearchOfThePalette) {
  std::vector<Components> colours;
  for (int v = 0; v < 256; ++v) {
    // Greys are where the cube's diagonal and the grey ramp compete.
    colours.push_back({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)});
    colours.push_back({static_cast<std::uint8_t>(v), 115, 0});  // 115: halfway between 95 and 135
  }
  // A fixed seed gives the same colours on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    colours.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                       static_cast<std::uint8_t>(random())});
  }
  for (const Components& c : colours) {
    // ASSERT stops at the first mismatch instead of reporting up to 100512 of them.
    ASSERT_EQ(NearestAnsi256(c), NearestByBruteForce(c)) << int{c.red} << "," << int{c.green} << "," << int{c.blue};
  }
}

// The 16 standard colours with xterm's defaults, written out here as the terminal documents
// them, and searched in index order.
int NearestOf16ByBruteForce(Components c) {
  static constexpr std::uint32_t kPalette[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                                 0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  int best = -1;
  long bestDistance = 0;
  for (int index = 0; index < 16; ++index) {
    const int r = static_cast<int>(kPalette[index] >> 16), g = static_cast<int>(kPalette[index] >> 8 & 0xFF),
              b = static_cast<int>(kPalette[index] & 0xFF);
    const long distance = (c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) + (c.blue - b) * (c.blue - b);
    if (best < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

// Seeded random colours, and every colour halfway between two entries of the palette (where
// the halfway point is a colour) with its neighbours a step away on each channel: the ties go
// to the lower index, and one step decides them.
TEST(NearestAnsi16, AgreesWithASearchOfThePaletteTiesIncluded) {
  const std::span<const Components, 16> palette = Ansi16Palette();
  std::vector<Components> colours;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    ASSERT_EQ(NearestOf16ByBruteForce(palette[i]), static_cast<int>(i)) << "entry " << i;
    for (std::size_t j = i + 1; j < palette.size(); ++j) {
      const int sums[3] = {palette[i].red + palette[j].red, palette[i].green + palette[j].green,
                           palette[i].blue + palette[j].blue};
      if (sums[0] % 2 != 0 || sums[1] % 2 != 0 || sums[2] % 2 != 0) continue;
      const int half[3] = {sums[0] / 2, sums[1] / 2, sums[2] / 2};
      for (int channel = 0; channel < 3; ++channel) {
        for (const int step : {-1, 0, 1}) {
          int c[3] = {half[0], half[1], half[2]};
          c[channel] = std::clamp(c[channel] + step, 0, 255);
          colours.push_back(
              {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2])});
        }
      }
    }
  }
  std::mt19937 random(16);
  for (int i = 0; i < 100000; ++i) {
    colours.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                       static_cast<std::uint8_t>(random())});
  }
  for (const Components& c : colours) {
    ASSERT_EQ(NearestAnsi16(c), NearestOf16ByBruteForce(c)) << int{c.red} << "," << int{c.green} << "," << int{c.blue};
  }
  // Halfway between red (CD0000) and bright red (FF0000), and between white (E5E5E5) and bright
  // white (FFFFFF): the lower index.
  EXPECT_EQ(NearestAnsi16({230, 0, 0}), 1);
  EXPECT_EQ(NearestAnsi16({231, 0, 0}), 9);
  EXPECT_EQ(NearestAnsi16({242, 242, 242}), 7);
  EXPECT_EQ(NearestAnsi16({243, 242, 242}), 15);
}

// ansi16 paints behind the letters with 40-47 and 100-107; the preview shows the palette's colour.
TEST(OutputFormat, Ansi16HighlightsAndShowsItsPalette) {
  MarkupOptions options;
  options.format = *OutputFormatNamed("ansi16");
  options.highlight = true;
  options.gradient.stops = {{0xFF0000, {}}, {0x0000FF, {}}};  // TColor: blue to red
  EXPECT_EQ(GenerateMarkup("ab", options).markup, "\x1b[44ma\x1b[101mb\x1b[0m");
  EXPECT_EQ(options.format.shown({200, 10, 10}), (Components{0xCD, 0, 0}));
}

}  // namespace
}  // namespace tintwright
