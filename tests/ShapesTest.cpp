// The shapes the colours take over lines and the paints beside them: columns as a terminal shows
// them, folds, shifts and runs against a model of their rule; highlights and their contrast;
// random stops; the gradient tag's shown colours against a model in single precision; and
// coloured text read back to plain text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "markup/line/GenerateMarkup.h"
#include "markup/line/LetterPlaces.h"
#include "markup/core/Letters.h"
#include "markup/line/MarkupWriter.h"
#include "markup/colour/RandomColours.h"
#include "markup/line/Recolour.h"
#include "markup/settings/Settings.h"
#include "markup/colour/WebColour.h"

namespace tintwright {
namespace {

MarkupOptions Options(std::string_view format) {
  MarkupOptions options;
  options.format = *OutputFormatNamed(format);
  options.maxLetters = kEveryLetter;
  return options;
}

// Each letter's colour in json, "-" for a plain one, joined by spaces.
std::string ColoursOf(std::string_view text, const MarkupOptions& options, std::uint64_t line = 0) {
  MarkupWriter writer(options);
  std::string colours;
  for (const auto& colour : writer.LetterColoursOf(SplitLetters(text), line)) {
    char hex[7] = "-";
    if (colour) PutHex(hex, *colour)[0] = '\0';
    colours += std::string(colours.empty() ? "" : " ") + hex;
  }
  return colours;
}

TEST(Columns, WideLettersTakeTwo) {
  const struct {
    const char* letter;
    std::size_t columns;
  } cases[] = {
      {"a", 1}, {"\u00e9", 1}, {"e\u0301", 1}, {"\x1b", 1}, {"\u65e5", 2}, {"\uff21", 2}, {"\u3000", 2},
      {"\U0001F44D", 2}, {"\U0001F44D\U0001F3FD", 2},  // emoji shown as emoji by default
      {"\u2764", 1}, {"\u2764\ufe0f", 2},              // a heart shown as text, and asked to be an emoji
      {"\U0001F1EB\U0001F1F7", 2}, {"\U0001F1EB", 1},  // a flag, and a lone regional indicator
      {"1\ufe0f\u20e3", 2}, {"1\u20e3", 1}, {"a\ufe0f", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LetterColumns(c.letter), c.columns) << c.letter;
  EXPECT_EQ(NextColumn(0, "\t"), 8u);
  EXPECT_EQ(NextColumn(7, "\t"), 8u);
  EXPECT_EQ(NextColumn(8, "\t"), 16u);
}

// The manual's promise: columns of text art keep their colours, a wide letter taking the
// colour of its first column, a TAB and eight spaces leading to the same column.
TEST(Columns, TextArtKeepsItsColours) {
  MarkupOptions options = Options("json");
  options.width = 9;
  const std::string nine = ColoursOf("abcdefghi", options);
  const auto colour = [&nine](std::size_t k) { return nine.substr(7 * k, 6); };
  EXPECT_EQ(ColoursOf("\u65e5\u672c", options), colour(0) + " " + colour(2));
  EXPECT_EQ(ColoursOf("\tx", options), colour(0) + " " + colour(8));
  EXPECT_EQ(ColoursOf("        x", options).substr(7 * 8), colour(8));
  options.skipSpaces = true;
  EXPECT_EQ(ColoursOf("   \U0001F44Dx", options), "- - - " + colour(3) + " " + colour(5));
}

// The rule written out with no shortcut: the place (plus the shift's), floored into runs, folded.
std::size_t ModelEntry(long long place, long long shift, long long line, long long repeat, long long group) {
  if (repeat == 0) return static_cast<std::size_t>(place / group);
  const long long at = place + shift * line;
  const long long run = at >= 0 ? at / group : -((-at + group - 1) / group);
  const long long period = 2 * repeat - 2;
  const long long j = ((run % period) + period) % period;
  return static_cast<std::size_t>(j < repeat ? j : period - j);
}

TEST(Places, FoldShiftAndRunsAgainstTheirRule) {
  // A table of what the rule gives, then seeded cases against the model, each through the
  // mapping and walked in order as lines are written.
  const struct {
    std::size_t repeat;
    std::int64_t shift;
    std::size_t group;
    std::uint64_t line;
    const char* entries;  // of places 0, 1, 2, ...
  } cases[] = {
      {3, 0, 1, 0, "0 1 2 1 0 1 2 1 0"},
      {2, 0, 1, 0, "0 1 0 1 0"},
      {3, 1, 1, 1, "1 2 1 0 1 2"},
      {3, -1, 1, 1, "1 0 1 2 1 0"},
      {3, -1, 1, 5, "1 0 1 2 1 0"},
      {0, 0, 2, 0, "0 0 1 1 2 2 3"},
      {3, 0, 2, 0, "0 0 1 1 2 2 1 1 0 0 1"},
      {3, 1, 2, 1, "0 1 1 2 2 1 1 0 0 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fold " << c.repeat << ", shift " << c.shift << ", runs of " << c.group
                                    << ", line " << c.line);
    const LetterPlacing placing{0, c.repeat, c.shift, c.group, false};
    EntryWalker walker(placing, placing.PhaseOf(c.line));
    std::string entries, walked;
    for (std::size_t place = 0; place * 2 + 1 < std::string_view(c.entries).size() + 1; ++place) {
      entries += (place == 0 ? "" : " ") + std::to_string(placing.EntryOf(c.line, place));
      walked += (place == 0 ? "" : " ") + std::to_string(walker.EntryAt(place));
    }
    EXPECT_EQ(entries, c.entries) << c.repeat << " " << c.shift << " " << c.group << " " << c.line;
    EXPECT_EQ(walked, c.entries);
  }
  std::mt19937_64 random(24);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t repeat = round % 5 == 0 ? 0 : 2 + random() % (round % 2 == 0 ? 6 : 100000);
    const std::int64_t shift = repeat == 0 ? 0 : static_cast<std::int64_t>(random() % 200001) - 100000;
    const std::size_t group = 1 + random() % (round % 3 == 0 ? 100000 : 5);
    const std::uint64_t line = round % 4 == 0 ? random() % 1000000000 : random() % 10;
    const LetterPlacing placing{0, repeat, shift, group, false};
    EntryWalker walker(placing, placing.PhaseOf(line));
    std::uint64_t place = random() % 1000;
    for (int step = 0; step < 50; ++step, place += 1 + random() % (step % 7 == 0 ? 40 : 3)) {
      const std::size_t expected = ModelEntry(static_cast<long long>(place), shift, static_cast<long long>(line),
                                              static_cast<long long>(repeat), static_cast<long long>(group));
      ASSERT_EQ(placing.EntryOf(line, place), expected) << repeat << " " << shift << " " << group << " " << line << " " << place;
      ASSERT_EQ(walker.EntryAt(place), expected) << repeat << " " << shift << " " << group << " " << line << " " << place;
    }
  }
}

// Runs share colours over a ramp of the runs; with spaces left plain, a space is in no run.
TEST(Places, RunsShareTheirColour) {
  MarkupOptions options = Options("json");
  options.gradient = GradientThrough(std::vector<TColor>{0x000000, 0xFFFFFF});
  options.group = 2;
  EXPECT_EQ(ColoursOf("abcde", options), "000000 000000 808080 808080 FFFFFF");
  options.skipSpaces = true;
  EXPECT_EQ(ColoursOf("a b cd", options), "000000 - 000000 - FFFFFF FFFFFF");
  options.skipSpaces = false;
  options.width = 6;  // three runs of columns, whatever the line
  EXPECT_EQ(ColoursOf("ab\u65e5c", options), "000000 000000 808080 FFFFFF");
}

// Lines shifted along a fold make diagonal stripes, written whole, in parts or by the writer's
// colours alike.
TEST(Places, ShiftedLinesMakeStripes) {
  MarkupOptions options = Options("json");
  options.gradient = GradientThrough(std::vector<TColor>{0x000000, 0xFFFFFF});
  options.repeat = 3;
  options.shift = 1;
  EXPECT_EQ(ColoursOf("abcd", options, 0), "000000 808080 FFFFFF 808080");
  EXPECT_EQ(ColoursOf("abcd", options, 1), "808080 FFFFFF 808080 000000");
  EXPECT_EQ(ColoursOf("abcd", options, 2), "FFFFFF 808080 000000 808080");
}

// Black text or white, whichever has the higher WCAG 2 contrast ratio; the luminance worked out
// here in long double, for every colour there is, and nowhere near the threshold.
TEST(Contrast, BlackOrWhiteAsWcagTwoChooses) {
  const struct {
    TColor colour;  // 0xRRGGBB, as the web writes it
    bool black;
  } cases[] = {{0xFFFFFF, true}, {0x000000, false}, {0xFF0000, true}, {0x0000FF, false},
               {0x00FF00, true}, {0x757575, false}, {0x767676, true}, {0x808080, true}};
  for (const auto& c : cases) {
    const Components colour{static_cast<std::uint8_t>(c.colour >> 16), static_cast<std::uint8_t>(c.colour >> 8),
                            static_cast<std::uint8_t>(c.colour)};
    EXPECT_EQ(BlackTextOn(colour), c.black) << std::hex << c.colour;
  }
  long double linear[256];
  for (int v = 0; v < 256; ++v) {
    const long double s = v / 255.0L;
    linear[v] = s <= 0.03928L ? s / 12.92L : std::pow((s + 0.055L) / 1.055L, 2.4L);
  }
  long double nearest = 1;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const long double l = 0.2126L * linear[r] + 0.7152L * linear[g] + 0.0722L * linear[b];
        const long double blackRatio = (l + 0.05L) / 0.05L, whiteRatio = 1.05L / (l + 0.05L);
        nearest = std::min(nearest, std::fabs(blackRatio - whiteRatio));
        const Components colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
        if (BlackTextOn(colour) != (blackRatio >= whiteRatio)) {
          FAIL() << r << " " << g << " " << b;
        }
      }
    }
  }
  EXPECT_GT(nearest, 1e-7L);  // no colour lies so near the threshold that rounding could choose
}

TEST(Highlight, PaintsTheBackground) {
  const struct {
    const char* format;
    Decorations decorations;
    std::string text;
    std::string markup;
  } cases[] = {
      {"ansi", {}, "ab", "\x1b[48;2;255;0;0ma\x1b[48;2;0;0;255mb\x1b[0m"},
      {"ansi256", {Decoration::Bold}, "ab", "\x1b[1;48;5;196ma\x1b[1;48;5;21mb\x1b[0m"},
      {"span", {}, "ab",
       "<span style=\"background-color:#FF0000;color:#000000\">a</span>"
       "<span style=\"background-color:#0000FF;color:#FFFFFF\">b</span>"},
      {"span", {Decoration::Italic}, "a<",
       "<span style=\"background-color:#FF0000;color:#000000;font-style:italic\">a</span>"
       "<span style=\"background-color:#0000FF;color:#FFFFFF;font-style:italic\">&lt;</span>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.text);
    MarkupOptions options = Options(c.format);
    options.highlight = true;
    options.decorations = c.decorations;
    const GeneratedMarkup generated = GenerateMarkup(c.text, options);
    EXPECT_EQ(generated.markup, c.markup) << c.format;
    EXPECT_EQ(generated.letters[0].textColor, std::optional<TColor>(0x000000));
    EXPECT_EQ(generated.letters[1].textColor, std::optional<TColor>(0xFFFFFF));
  }
  // A plain letter shows the terminal's own background, the decorations on.
  MarkupOptions options = Options("ansi");
  options.highlight = true;
  options.skipSpaces = true;
  options.decorations = {Decoration::Underline};
  EXPECT_EQ(GenerateMarkup("a b", options).markup, "\x1b[4;48;2;255;0;0ma\x1b[4;49m \x1b[4;48;2;0;0;255mb\x1b[0m");
}

// The rule's colours for a few seeds, which the page and the tool give alike everywhere; and what
// it promises of them.
TEST(RandomColours, TheSameForTheSameSeed) {
  EXPECT_EQ(RandomColours(3, 5), RandomColours(3, 5));
  EXPECT_NE(RandomColours(3, 5), RandomColours(3, 6));
  const auto hexes = [](const std::vector<TColor>& colours) {
    std::string text;
    for (const TColor c : colours) text += (text.empty() ? "" : ",") + HexOf(c);
    return text;
  };
  EXPECT_EQ(hexes(RandomColours(2, 0)), hexes(RandomColours(2, 0)));
  EXPECT_EQ(hexes(RandomColours(3, 1)), "1CF234,E77365,3824DB");
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    for (std::size_t count = 2; count <= 16; ++count) {
      const std::vector<TColor> colours = RandomColours(count, seed);
      EXPECT_EQ(colours.size(), count) << seed;
      for (std::size_t j = 1; j < std::min(count, colours.size()); ++j) {
        // Neighbours plainly apart: in the sum of squared channel differences.
        const Components a = ComponentsOf(colours[j - 1]), b = ComponentsOf(colours[j]);
        const int distance = (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
                             (a.blue - b.blue) * (a.blue - b.blue);
        EXPECT_GT(distance, 1500) << seed << " " << count << " " << j;
      }
    }
  }
}

// MiniMessage's rule written here in float, as its own: n code points, N stops.
std::vector<TColor> TagModel(const std::vector<TColor>& stops, std::string_view text) {
  std::vector<std::size_t> firsts;
  std::size_t n = 0;
  for (const std::string_view letter : SplitLetters(text)) {
    firsts.push_back(n);
    n += static_cast<std::size_t>(std::count_if(letter.begin(), letter.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  }
  const double m = n == 1 ? 0 : double(stops.size() - 1) / double(n - 1);
  std::vector<TColor> colours;
  for (const std::size_t i : firsts) {
    const double x = double(i) * m;
    const TColor a = stops[static_cast<std::size_t>(std::floor(x)) % stops.size()];
    const TColor b = stops[static_cast<std::size_t>(std::ceil(x)) % stops.size()];
    const float t = float(x) - float(std::floor(x));
    TColor colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int from = static_cast<int>(a >> shift & 0xFF), to = static_cast<int>(b >> shift & 0xFF);
      const float product = t * float(to - from);
      const float sum = float(from) + product;
      colour |= static_cast<TColor>(std::floor(double(sum) + 0.5)) << shift;
    }
    colours.push_back(colour);
  }
  return colours;
}

TEST(GradientTag, OneTagALineAndTheReadersColours) {
  MarkupOptions options = Options("minimessage-gradient");
  options.decorations = {Decoration::Bold, Decoration::Obfuscated};
  const GeneratedMarkup generated = GenerateMarkup("a<\\c", options);
  EXPECT_EQ(generated.markup, "<bold><obfuscated><gradient:#ff0000:#0000ff>a\\<\\\\c</gradient>");
  EXPECT_EQ(GenerateMarkup("", options).markup, "");
  // Three code points, red to blue: the middle one halfway, 127.5 rounded up.
  EXPECT_EQ(GenerateMarkup("abc", options).letters[1].previewColor, PreviewColor({128, 0, 128}));
  std::mt19937 random(8);
  static constexpr std::string_view kLetters[] = {"a", " ", "e\u0301", "\U0001F44D\U0001F3FD", "\u65e5", "<"};
  for (int round = 0; round < 300; ++round) {
    std::vector<TColor> stops;
    for (std::size_t j = 2 + random() % 7; j > 0; --j) stops.push_back(random() & 0xFFFFFF);
    std::string text;
    for (std::size_t i = random() % 120; i > 0; --i) text += kLetters[random() % std::size(kLetters)];
    options.gradient = GradientThrough(stops);
    std::vector<TColor> shown;
    for (const LetterPaint& paint : GenerateMarkup(text, options).letters) shown.push_back(paint.previewColor);
    ASSERT_EQ(shown, TagModel(stops, text)) << text;
  }
}

TEST(Recolour, TakesOutEachFamilysCodes) {
  const struct {
    const char* format;
    std::string markup;
    std::string text;
  } cases[] = {
      // Terminal: SGR only, in 256 colours and 24 bits, with colons; other escapes stay.
      {"ansi", "\x1b[38;5;93ma\x1b[39m\x1b[38;2;1;2;3mb\x1b[0m\x1b[48:2::1:2:3mc\x1b[m", "abc"},
      {"ansi", "\x1b]0;t\x07\x1b[Kx\x1b[", "\x1b]0;t\x07\x1b[Kx\x1b["},
      {"discord", "\x1b[0;31m``\u200b``\u200b`\x1b[0m", "`````"},
      {"discord", "`\u200b``\u200ba", "`\u200b``\u200ba"},
      {"ansi", "``\u200b`", "``\u200b`"},
      // Minecraft: & and section-sign codes in any case, MiniMessage's tags long and short.
      {"mc-hex", "&#FF00aaa&LB&x&1&2&3&4&5&6c\u00a7rd&&e&#12&g", "aBcd&&#12&g"},
      {"mc-x", "<red>a</RED><#00ff00>b</#00ff00><color:blue>c<gradient:red:blue>d</gradient><rainbow:!2>e"
               "<b><i><em><u><st><obf><bold><reset>f<unknown>", "abcdef<unknown>"},
      {"minimessage", "\\<b>\\\\<#ff0000>x", "<b>\\x"},
      {"mc-hex", "\\<b>", "\\"},
      {"minimessage-gradient", "<bold><gradient:#ff0000:#0000ff>a\\<b</gradient>", "a<b"},
      // Web: the family's tags in any case, span's entities.
      {"font", "<b><font color=FF0000>&lt;</font><FONT COLOR=\"#00f\">b</FONT></b>", "&lt;b"},
      {"span", "<span style=\"color:#FF0000\">&lt;&amp;&quot;&gt;&apos;</span>", "<&\">&apos;"},
      {"bbcode", "[b][color=#FF0000]a[/color][COLOR=red][i]b[/i][/color][/b][url]", "ab[url]"},
  };
  for (const auto& c : cases) {
    const OutputFormat format = *OutputFormatNamed(c.format);
    EXPECT_EQ(StripCodes(c.markup, format), c.text) << c.format << " " << c.markup;
    // In pieces of any size, a code cut by a piece's end held for the next.
    for (std::size_t size = 1; size < 5; ++size) {
      CodeStripper stripper(format);
      std::string out;
      for (std::size_t at = 0; at < c.markup.size(); at += size) stripper.Feed(std::string_view(c.markup).substr(at, size), false, out);
      stripper.Feed({}, true, out);
      EXPECT_EQ(out, c.text) << c.format << " " << c.markup << " in pieces of " << size;
    }
  }
  EXPECT_TRUE(IsFrameLine("```ansi", *OutputFormatNamed("discord")));
  EXPECT_FALSE(IsFrameLine("```ansi", *OutputFormatNamed("ansi")));
}

// For every format of the families, on random texts without the family's codes and random
// settings: a line read back out of its markup and coloured again is the line.
TEST(Recolour, ALineRecolouredIsTheLine) {
  static constexpr std::string_view kLetters[] = {"a", "Z", " ", "  ", "\t", "<", ">", "&", "#", "[", "]", "\\", "`",
                                                  "\"", "\u00a7", "x", "f", "e\u0301", "\u65e5", "\U0001F44D",
                                                  "\u200b", "1", ";", "m"};
  std::mt19937 random(27);
  int checked = 0;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    for (std::size_t i = random() % 40; i > 0; --i) text += kLetters[random() % std::size(kLetters)];
    for (const OutputFormat& format : OutputFormats()) {
      if (!Recolours(format)) continue;
      // Text that holds its family's codes itself is no text of this property.
      const OutputFormat codesOnly =
          *OutputFormatNamed(format.family == CodeFamily::Web ? "font" : format.family == CodeFamily::Minecraft ? "mc-hex" : format.name);
      if (StripCodes(text, codesOnly) != text || StripCodes(text, format) != text) continue;
      MarkupOptions options = Options(format.name);
      const auto colour = [&random] { return static_cast<TColor>(random() & 0xFFFFFF); };
      options.gradient = GradientThrough(std::vector<TColor>{colour(), colour(), colour()});
      options.decorations = Decorations::FromBits(static_cast<std::uint8_t>(random()) & format.decorations.Bits());
      if (format.gradientOpen.empty()) {
        options.skipSpaces = random() % 2 == 0;
        options.group = 1 + random() % 3;
        if (random() % 2 == 0) options.repeat = 2 + random() % 5, options.shift = static_cast<std::int64_t>(random() % 7) - 3;
        options.highlight = format.highlights && random() % 2 == 0;
      }
      const std::uint64_t line = random() % 5;
      MarkupWriter writer(options);
      std::string first, again;
      writer.AppendLine(first, SplitLetters(text), line);
      const std::string read = StripCodes(first, format);
      writer.AppendLine(again, SplitLetters(read), line);
      EXPECT_EQ(again, first) << format.name << " " << text;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1500);
}

// On the page a setting that can do nothing beside the others is idle, not refused: a shift
// without a fold, a highlight or a recolour a format cannot do, every shape beside a format
// that leaves the colours to its reader; an address, like the tool, refuses them.
TEST(PageSettings, IdleWhereTheyCanDoNothing) {
  const auto read = [](SettingValues values, Reading reading) { return ReadPageSettings(values, reading); };
  const auto idle = [](const PageSettings& page, Setting setting) {
    return std::find(page.idle.begin(), page.idle.end(), setting) != page.idle.end();
  };
  const PageSettings shifted = read({{Setting::Text, "ab"}, {Setting::Shift, "3"}, {Setting::Repeat, ""},
                                     {Setting::Highlight, "1"}, {Setting::Recolour, "1"}, {Setting::Format, "json"}},
                                    Reading::Controls);
  EXPECT_FALSE(shifted.error);
  EXPECT_TRUE(idle(shifted, Setting::Shift) && idle(shifted, Setting::Highlight) && idle(shifted, Setting::Recolour));
  EXPECT_EQ(shifted.settings.shift, 0);
  EXPECT_FALSE(shifted.settings.highlight || shifted.settings.recolour);
  const SettingValues tagged = {{Setting::Text, "ab"},  {Setting::Colours, "red,blue 40%"},
                                {Setting::Space, "oklch"}, {Setting::Group, "3"},
                                {Setting::Format, "minimessage-gradient"}};
  const PageSettings controls = read(tagged, Reading::Controls);
  EXPECT_FALSE(controls.error);
  EXPECT_TRUE(idle(controls, Setting::Space) && idle(controls, Setting::Group) && idle(controls, Setting::Hue));
  EXPECT_EQ(GenerateMarkup("ab", MarkupOptionsOf(controls.settings)).markup, "<gradient:#ff0000:#0000ff>ab</gradient>");
  const PageSettings address = read(tagged, Reading::Address);
  ASSERT_TRUE(address.error);
  EXPECT_EQ(address.error->setting, Setting::Colours);
}

}  // namespace
}  // namespace tintwright
