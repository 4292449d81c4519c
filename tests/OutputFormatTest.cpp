#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "markup/GenerateMarkup.h"
#include "markup/Letters.h"
#include "markup/MarkupWriter.h"
#include "markup/WebColour.h"

namespace tintwright {
namespace {

struct FormatCase {
  const char* name;
  std::string text;
  std::string markup;
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

// Red to blue over the six letters < & > " ' é: 255/5 = 51 a step.
TEST_P(FormatTest, WritesTheLineInItsFormat) {
  const FormatCase& c = GetParam();
  const std::optional<OutputFormat> format = OutputFormatNamed(c.name);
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
        FormatCase{"ansi256", kSpecials,
                   "\x1b[38;5;196m<\x1b[38;5;161m&\x1b[38;5;89m>\x1b[38;5;54m\"\x1b[38;5;56m'\x1b[38;5;21m\u00e9\x1b[0m"},
        FormatCase{"json", kSpecials,
                   "[{\"letter\":\"<\",\"color\":\"#FF0000\"},{\"letter\":\"&\",\"color\":\"#CC0033\"},"
                   "{\"letter\":\">\",\"color\":\"#990066\"},{\"letter\":\"\\\"\",\"color\":\"#660099\"},"
                   "{\"letter\":\"'\",\"color\":\"#3300CC\"},{\"letter\":\"\u00e9\",\"color\":\"#0000FF\"}]"}),
    [](const auto& info) { return std::string(info.param.name); });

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
  for (const char* escaped : {"\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
                              "\\b", "\\t", "\\n", "\\u000B", "\\f", "\\r", "\\u000E", "\\u000F", "\\u0010", "\\u0011",
                              "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017", "\\u0018", "\\u0019",
                              "\\u001A", "\\u001B", "\\u001C", "\\u001D", "\\u001E", "\\u001F", "\x7f"}) {
    expected += std::string(",{\"letter\":\"") + escaped + "\",\"color\":\"#000000\"}";
  }
  // CR LF is one letter; the escapes still follow byte by byte.
  const std::string crlf = "\\r\\n";
  EXPECT_EQ(GenerateMarkup(text, options).markup, expected + "]");
  EXPECT_EQ(GenerateMarkup("\r\n", options).markup, "[{\"letter\":\"" + crlf + "\",\"color\":\"#000000\"}]");
}

TEST(OutputFormat, EmptyLineAndUnknownName) {
  for (const OutputFormat& format : OutputFormats()) {
    MarkupOptions options;
    options.format = format;
    EXPECT_EQ(GenerateMarkup("", options).markup, format.name == "json" ? "[]" : "") << format.name;
  }
  EXPECT_FALSE(OutputFormatNamed("Font"));
  EXPECT_FALSE(OutputFormatNamed("html"));
}

// maxLetters cuts the line, and a writer that keeps several counts gives each its own ramp.
TEST(MarkupWriter, EachLetterCountKeepsItsOwnColours) {
  MarkupOptions options;
  options.maxLetters = 3;
  MarkupWriter writer(options);
  std::string out;
  for (const char* line : {"abcdef", "ab", "abc", "a"}) {
    const std::vector<std::string_view> letters = SplitLetters(line, options.maxLetters);
    writer.AppendLine(out, letters);
    out += '\n';
  }
  EXPECT_EQ(out,
            "<font color=FF0000>a</font><font color=800080>b</font><font color=0000FF>c</font>\n"
            "<font color=FF0000>a</font><font color=0000FF>b</font>\n"
            "<font color=FF0000>a</font><font color=800080>b</font><font color=0000FF>c</font>\n"
            "<font color=FF0000>a</font>\n");
  options.maxLetters = MaxLettersLimit;
  const GeneratedMarkup wide = GenerateMarkup(std::string(MaxLettersLimit + 5, 'x'), options);
  ASSERT_EQ(wide.letters.size(), MaxLettersLimit);
  EXPECT_EQ(wide.letters.back().previewColor, clBlue);
}

struct ColourCase {
  const char* text;
  std::optional<TColor> colour;
};

TEST(WebColour, ParsesTheWebsForms) {
  const std::vector<ColourCase> cases{
      {"#102030", 0x302010}, {"102030", 0x302010}, {"#aBcDeF", 0xEFCDAB}, {"#F0A", 0xAA00FF}, {"#fff", 0xFFFFFF},
      {"FFF", std::nullopt}, {"#FFFF", std::nullopt}, {"#GG0000", std::nullopt}, {"FF00001", std::nullopt},
      {"", std::nullopt},    {"#", std::nullopt},     {"##FFFFFF", std::nullopt}, {" FFFFFF", std::nullopt},
  };
  for (const ColourCase& c : cases) EXPECT_EQ(ParseWebColour(c.text), c.colour) << c.text;
}

// The palette written out entry by entry, searched in index order.
int NearestByBruteForce(Components c) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  int best = -1;
  long bestDistance = 0;
  for (int index = 16; index < 256; ++index) {
    int r, g, b;
    if (index < 232) {
      r = kLevels[(index - 16) / 36];
      g = kLevels[(index - 16) / 6 % 6];
      b = kLevels[(index - 16) % 6];
    } else {
      r = g = b = 8 + 10 * (index - 232);
    }
    const long distance = (c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) + (c.blue - b) * (c.blue - b);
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
    colours.push_back({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)});
    colours.push_back({static_cast<std::uint8_t>(v), 115, 0});  // 115: halfway between 95 and 135
  }
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    colours.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                       static_cast<std::uint8_t>(random())});
  }
  for (const Components& c : colours) {
    ASSERT_EQ(NearestAnsi256(c), NearestByBruteForce(c)) << int{c.red} << "," << int{c.green} << "," << int{c.blue};
  }
}

}  // namespace
}  // namespace tintwright
