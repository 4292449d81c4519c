// Coloured text read back to plain text: each family's codes taken out of a table of lines,
// whole and in pieces of any size, and every format of the families recoloured to the same line.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/line/MarkupWriter.h"
#include "markup/line/Recolour.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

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
      {"mc-x",
       "<red>a</RED><#00ff00>b</#00ff00><color:blue>c<gradient:red:blue>d</gradient><rainbow:!2>e"
       "<b><i><em><u><st><obf><bold><reset>f<unknown>",
       "abcdef<unknown>"},
      {"minimessage", "\\<b>\\\\<#ff0000>x", "<b>\\x"},
      // Bedrock's own colours are codes in its format alone.
      {"mc-bedrock", "\u00a7l\u00a7ga\u00a7Ub&jc\u00a7vd", "abc\u00a7vd"},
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
      for (std::size_t at = 0; at < c.markup.size(); at += size)
        stripper.Feed(std::string_view(c.markup).substr(at, size), false, out);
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
  static constexpr std::string_view kLetters[] = {
      "a", "Z",  " ",      "  ", "\t", "<",       ">",      "&",          "#",      "[", "]", "\\",
      "`", "\"", "\u00a7", "x",  "f",  "e\u0301", "\u65e5", "\U0001F44D", "\u200b", "1", ";", "m"};
  std::mt19937 random(27);
  int checked = 0;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    for (std::size_t i = random() % 40; i > 0; --i) text += kLetters[random() % std::size(kLetters)];
    for (const OutputFormat& format : OutputFormats()) {
      if (!Recolours(format)) continue;
      // Text that holds its family's codes itself is no text of this property.
      const OutputFormat codesOnly = *OutputFormatNamed(format.family == CodeFamily::Web         ? "font"
                                                        : format.family == CodeFamily::Minecraft ? "mc-hex"
                                                                                                 : format.name);
      if (StripCodes(text, codesOnly) != text || StripCodes(text, format) != text) continue;
      MarkupOptions options = Options(format.name);
      const auto colour = [&random] { return static_cast<TColor>(random() & 0xFFFFFF); };
      options.gradient = GradientThrough(std::vector<TColor>{colour(), colour(), colour()});
      options.decorations = Decorations::FromBits(static_cast<std::uint8_t>(random()) & format.decorations.Bits());
      if (format.gradientOpen.empty()) {
        options.skipSpaces = random() % 2 == 0;
        options.group = 1 + random() % 3;
        if (random() % 2 == 0)
          options.repeat = 2 + random() % 5, options.shift = static_cast<std::int64_t>(random() % 7) - 3;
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

}  // namespace
}  // namespace tintwright
