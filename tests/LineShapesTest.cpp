// How a line's letters take their colours beyond their count: spaces left plain, a width fixed
// whatever the line's length, and lines longer than a ramp.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/colour/WebColour.h"
#include "markup/core/Letters.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {
namespace {

MarkupOptions Options(std::string_view format) {
  MarkupOptions options;
  options.format = *OutputFormatNamed(format);
  options.maxLetters = kEveryLetter;
  return options;
}

std::string Markup(std::string_view text, const MarkupOptions& options) { return GenerateMarkup(text, options).markup; }

// "a b<ideographic space>c": three coloured letters, red, purple and blue, and two spaces left
// plain, each as its format writes a letter without colour.
TEST(SkipSpaces, EachFormatWritesAPlainLetterAsALetterWithoutColour) {
  const struct {
    const char* format;
    std::string markup;
  } cases[] = {
      {"font", "<font color=FF0000>a</font> <font color=800080>b</font>\u3000<font color=0000FF>c</font>"},
      {"span",
       "<span style=\"color:#FF0000\">a</span> <span style=\"color:#800080\">b</span>\u3000"
       "<span style=\"color:#0000FF\">c</span>"},
      {"bbcode", "[color=#FF0000]a[/color] [color=#800080]b[/color]\u3000[color=#0000FF]c[/color]"},
      {"ansi", "\x1b[38;2;255;0;0ma\x1b[39m \x1b[38;2;128;0;128mb\x1b[39m\u3000\x1b[38;2;0;0;255mc\x1b[0m"},
      {"ansi256", "\x1b[38;5;196ma\x1b[39m \x1b[38;5;90mb\x1b[39m\u3000\x1b[38;5;21mc\x1b[0m"},
      {"json",
       "[{\"letter\":\"a\",\"color\":\"#FF0000\"},{\"letter\":\" \"},{\"letter\":\"b\",\"color\":\"#800080\"},"
       "{\"letter\":\"\u3000\"},{\"letter\":\"c\",\"color\":\"#0000FF\"}]"},
      {"mc-hex", "&#ff0000a &#800080b\u3000&#0000ffc"},
      {"mc-x", "&x&f&f&0&0&0&0a &x&8&0&0&0&8&0b\u3000&x&0&0&0&0&f&fc"},
      {"mc-section",
       "\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70a \u00a7x\u00a78\u00a70\u00a70\u00a70\u00a78\u00a70b"
       "\u3000\u00a7x\u00a70\u00a70\u00a70\u00a70\u00a7f\u00a7fc"},
      {"minimessage", "<#ff0000>a <#800080>b\u3000<#0000ff>c"},
      {"mc-json",
       "[\"\",{\"text\":\"a\",\"color\":\"#ff0000\"},{\"text\":\" \"},{\"text\":\"b\",\"color\":\"#800080\"},"
       "{\"text\":\"\u3000\"},{\"text\":\"c\",\"color\":\"#0000ff\"}]"},
      {"discord", "```ansi\n\x1b[0;31ma \x1b[0;35mb\u3000\x1b[0;34mc\x1b[0m\n```"},
  };
  for (const auto& c : cases) {
    MarkupOptions options = Options(c.format);
    options.skipSpaces = true;
    EXPECT_EQ(Markup("a b\u3000c", options), c.markup) << c.format;
  }
}

// Spaces at the ends, spaces among decorations (which go on under them, at the line's start too)
// and a custom format, controls that are white space, and a space with a mark on it, which is a
// letter to colour.
TEST(SkipSpaces, AtTheEdges) {
  const struct {
    const char* format;
    Decorations decorations;
    const char* custom;
    std::string text;
    std::string markup;
  } cases[] = {
      {"font", {}, nullptr, " a ", " <font color=FF0000>a</font> "},
      {"font", {}, nullptr, "  ", "  "},
      {"font", {Decoration::Bold}, nullptr, "a b", "<b><font color=FF0000>a</font> <font color=0000FF>b</font></b>"},
      {"json",
       {Decoration::Italic},
       nullptr,
       " a",
       "[{\"letter\":\" \",\"italic\":true},{\"letter\":\"a\",\"color\":\"#FF0000\",\"italic\":true}]"},
      {"mc-json",
       {Decoration::Underline},
       nullptr,
       "a ",
       "[\"\",{\"text\":\"a\",\"color\":\"#ff0000\",\"underlined\":true},{\"text\":\" \",\"underlined\":true}]"},
      {"span",
       {Decoration::Underline, Decoration::Bold},
       nullptr,
       "a b",
       "<span style=\"color:#FF0000;font-weight:bold;text-decoration:underline\">a</span>"
       "<span style=\"font-weight:bold;text-decoration:underline\"> </span>"
       "<span style=\"color:#0000FF;font-weight:bold;text-decoration:underline\">b</span>"},
      // A plain letter on a terminal shows the terminal's own colour, the decorations still on.
      {"ansi",
       {Decoration::Underline},
       nullptr,
       " a  b",
       "\x1b[4;39m \x1b[4;38;2;255;0;0ma\x1b[4;39m  \x1b[4;38;2;0;0;255mb\x1b[0m"},
      {"ansi", {}, nullptr, " a", " \x1b[38;2;255;0;0ma\x1b[0m"},
      {"mc-hex", {Decoration::Strikethrough}, nullptr, " a b", "&m &#ff0000&ma &#0000ff&mb"},
      {"mc-section",
       {Decoration::Bold},
       nullptr,
       " a",
       "\u00a7l \u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70\u00a7la"},
      {"discord", {Decoration::Underline}, nullptr, " a", "```ansi\n\x1b[0;4m \x1b[0;4;31ma\x1b[0m\n```"},
      {"font", {}, "{letter}{letter}", "a b", "aa bb"},
      // A space without colour keeps the colour before it on a terminal; so does Discord's code.
      {"discord", {}, nullptr, "a b", "```ansi\n\x1b[0;31ma \x1b[0;34mb\x1b[0m\n```"},
      {"discord", {}, nullptr, "ab b", "```ansi\n\x1b[0;31ma\x1b[0;35mb \x1b[0;34mb\x1b[0m\n```"},
      // Vertical tab and NEL are white space, but controls: drawn as pictures, coloured as
      // letters; TAB alone of the controls is left plain.
      {"ansi",
       {},
       nullptr,
       "a\t\v\u0085b",
       "\x1b[38;2;255;0;0ma\x1b[39m\t\x1b[38;2;170;0;85m\u240b\x1b[38;2;85;0;170m\ufffd\x1b[38;2;0;0;255mb\x1b[0m"},
      // A CR is coloured too, so that, written bare before the line's end, it is not read
      // back as part of it.
      {"font", {}, nullptr, "a \r", "<font color=FF0000>a</font> <font color=0000FF>\r</font>"},
      {"font",
       {},
       nullptr,
       "a \u0301b",
       "<font color=FF0000>a</font><font color=800080> \u0301</font><font color=0000FF>b</font>"},
  };
  for (const auto& c : cases) {
    MarkupOptions options = Options(c.format);
    options.skipSpaces = true;
    options.decorations = c.decorations;
    if (c.custom) options.custom = ParseCustomFormat(c.custom).format;
    EXPECT_EQ(Markup(c.text, options), c.markup) << c.format << " " << c.text;
  }
}

// Where no letter is a space, leaving spaces plain changes nothing: the line written letter by
// letter equals the line written from the kept pieces, in every format, with every decoration it
// shows, and in custom formats.
TEST(SkipSpaces, LettersWithoutSpacesAsBefore) {
  static constexpr std::string_view kLetters[] = {
      "x", "<", "\\", "`", "``", "\x1b", "\u00e9", "e\u0301", "\u00a7", "\U0001F44D\U0001F3FD", "&", "\"", "{"};
  std::mt19937 random(15);
  const auto colour = [&random] { return static_cast<TColor>(random() & 0xFFFFFF); };
  std::vector<MarkupOptions> styles;
  for (const OutputFormat& format : OutputFormats()) {
    styles.push_back(Options(format.name));
    styles.push_back(Options(format.name));
    styles.back().decorations = format.decorations;
  }
  for (const char* custom : {"[{rrggbb}:{letter}]", "{letter}|{letter}", "#", "{r}{letter}"}) {
    styles.push_back(Options("font"));
    styles.back().custom = ParseCustomFormat(custom).format;
  }
  for (int round = 0; round < 40; ++round) {
    std::string text;
    for (std::size_t i = random() % 90; i > 0; --i) text += kLetters[random() % std::size(kLetters)];
    for (MarkupOptions options : styles) {
      options.gradient = GradientThrough(std::vector<TColor>{colour(), colour(), colour()});
      options.width = round % 3 == 0 ? 1 + random() % 60 : 0;
      const std::string whole = Markup(text, options);
      options.skipSpaces = true;
      EXPECT_EQ(Markup(text, options), whole) << options.format.name << " " << text;
    }
  }
}

// With a width of 4 (red, AA0055, 5500AA, blue), letter k of every line takes colour k, the
// letters past the fourth blue; with spaces left plain, a space still takes its column.
TEST(Width, ColumnsLineUp) {
  const struct {
    std::string text;
    bool skipSpaces;
    std::string colours;  // of the json format, letter by letter, "-" for none
  } cases[] = {
      {"ab", false, "FF0000 AA0055"},
      {"abcd", false, "FF0000 AA0055 5500AA 0000FF"},
      {"abcdef", false, "FF0000 AA0055 5500AA 0000FF 0000FF 0000FF"},
      {"a bc e", true, "FF0000 - 5500AA 0000FF - 0000FF"},
  };
  for (const auto& c : cases) {
    MarkupOptions options = Options("json");
    options.width = 4;
    options.skipSpaces = c.skipSpaces;
    std::string colours;
    for (const LetterPaint& paint : GenerateMarkup(c.text, options).letters) {
      char hex[7];
      PutHex(hex, paint.components)[0] = '\0';
      colours += std::string(colours.empty() ? "" : " ") + (paint.coloured ? hex : "-");
    }
    EXPECT_EQ(colours, c.colours) << c.text;
  }
}

// A line longer than a ramp: its first MaxLettersLimit letters as a line of that many, every
// letter past them in the last stop's colour, written as the format writes any letter.
TEST(WholeLines, LettersPastTheRampTakeTheLastStop) {
  std::string text;
  for (std::size_t i = 0; i < MaxLettersLimit; ++i) text += static_cast<char>('a' + i % 26);
  for (const char* format : {"font", "json", "discord", "span"}) {
    MarkupOptions held = Options(format);
    held.maxLetters = MaxLettersLimit;
    std::string expected = Markup(text, held);
    MarkupOptions whole = Options(format);
    const std::string markup = Markup(text + "<\x1b", whole);
    if (std::string_view(format) == "font") {
      expected += "<font color=0000FF><</font><font color=0000FF>\x1b</font>";
    } else if (std::string_view(format) == "json") {
      expected.pop_back();
      expected += ",{\"letter\":\"<\",\"color\":\"#0000FF\"},{\"letter\":\"\\u001B\",\"color\":\"#0000FF\"}]";
    } else if (std::string_view(format) == "discord") {
      // The line's last letter is blue already: no code, the escape drawn.
      expected.insert(expected.rfind("\x1b[0m\n```"), "<\u241b");
    } else {
      expected += "<span style=\"color:#0000FF\">&lt;</span><span style=\"color:#0000FF\">\u241b</span>";
    }
    EXPECT_EQ(markup, expected) << format;
    const GeneratedMarkup generated = GenerateMarkup(text + "<\x1b", whole);
    EXPECT_EQ(generated.letters.size(), MaxLettersLimit + 2) << format;
    if (generated.letters.size() != MaxLettersLimit + 2) continue;
    EXPECT_TRUE((generated.letters.back().components == Components{0, 0, 0xFF})) << format;
    // Shown as the ramp's own last letter is, in the format's nearest colour where it has fewer.
    EXPECT_EQ(generated.letters.back().previewColor, generated.letters[MaxLettersLimit - 1].previewColor) << format;
  }
}

TEST(Letters, WhiteSpace) {
  for (const std::string_view space : {" ", "\t", "\n", "\r", "\v", "\f", "\u0085", "\u00a0", "\u1680", "\u2000",
                                       "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000", "\r\n"}) {
    EXPECT_TRUE(IsWhiteSpace(space)) << space;
  }
  for (const std::string_view letter : {"", "a", "\u200b", "\u180e", "\u0301", " \u0301", "\x1b", "\u00ad"}) {
    EXPECT_FALSE(IsWhiteSpace(letter)) << letter;
  }
}

}  // namespace
}  // namespace tintwright
