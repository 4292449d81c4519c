// Coloured text read back to plain text: every family's codes taken out of a table of lines, in
// every format, whole and in pieces of any size; a CR before a line's LF kept where it was a
// letter; and every format recoloured to the same line, through the tool's own reading path.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "markup/frames/LineAssembler.h"
#include "markup/frames/Recolourer.h"
#include "markup/line/MarkupWriter.h"
#include "markup/line/Recolour.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

// The lines a stream holds once --recolour has read it, fed in pieces of size bytes (0: whole).
std::vector<std::string> Recoloured(std::string_view stream, const OutputFormat& format, std::size_t size = 0) {
  std::vector<std::string> lines;
  LineAssembler assembler(1000, MaxHeldBytes(1000), [&lines](const AssembledLine& line) {
    std::string text;
    for (const std::string_view letter : line.letters) text += letter;
    lines.push_back(text);
  });
  Recolourer recolourer(format, assembler);
  if (size == 0) size = stream.size() + 1;
  for (std::size_t at = 0; at < stream.size(); at += size) recolourer.Feed(stream.substr(at, size), false);
  recolourer.Feed({}, true);
  return lines;
}

TEST(Recolour, TakesOutEveryFamilysCodes) {
  const struct {
    const char* format;
    std::string markup;
    std::string text;
  } cases[] = {
      // SGR with any parameters, in 16 and 256 colours and 24 bits, with colons; other escapes
      // stay.
      {"ansi", "\x1b[38;5;93ma\x1b[39m\x1b[38;2;1;2;3mb\x1b[0m\x1b[48:2::1:2:3mc\x1b[m", "abc"},
      {"mc-hex", "\x1b[1;31mbold\x1b[0m \x1b[91;4mx\x1b[48;5;1m\x1b[7m", "bold x"},
      {"ansi", "\x1b]0;t\x07\x1b[Kx\x1b[", "\x1b]0;t\x07\x1b[Kx\x1b["},
      // Minecraft's codes, in any case, and MiniMessage's tags, in every format.
      {"mc-hex", "&#FF00aaa&LB&x&1&2&3&4&5&6c\u00a7rd&&e&#12&g", "aBcd&&#12&g"},
      {"mc-x",
       "<red>a</RED><#00ff00>b</#00ff00><color:blue>c<gradient:red:blue>d</gradient><rainbow:!2>e"
       "<b><i><em><u><st><obf><bold><reset>f<unknown>",
       "abcdef<unknown>"},
      {"font", "&#ff0000a\u00a7x\u00a71\u00a72\u00a73\u00a74\u00a75\u00a76b<bold>c</bold>&rd", "abcd"},
      {"ansi", "<gradient:#ff0000:#0000ff>a&lb</gradient>", "ab"},
      // The tool's HTML and BBCode tags, in any case, in every format.
      {"font", "<b><font color=FF0000>a</font><FONT COLOR=\"#00f\">b</FONT></b>", "ab"},
      {"mc-section", "<span style=\"color:#FF0000\">a</span>[color=#fff][u]b[/u][/color][url]", "ab[url]"},
      {"bbcode", "[b][color=#FF0000]a[/color][COLOR=red][i]b[/i][/color][/b]\x1b[31mc", "abc"},
      // HTML's character references: span's read back, elsewhere letters, never & codes.
      {"span", "<span style=\"color:#FF0000\">&lt;&amp;&quot;&gt;&apos;</span>", "<&\">&apos;"},
      {"font", "&lt;b&amp;&nbsp;&gt;&lc", "&lt;b&amp;&nbsp;&gt;c"},
      {"discord", "\x1b[0;31m&amp;&quot;", "&amp;&quot;"},
      // MiniMessage's escapes only where it writes them.
      {"minimessage", "\\<b>\\\\<#ff0000>x", "<b>\\x"},
      // Bedrock's own colours are codes in its format alone.
      {"mc-bedrock", "\u00a7l\u00a7ga\u00a7Ub&jc\u00a7vd", "abc\u00a7vd"},
      {"mc-hex", "\\<b>", "\\"},
      {"minimessage-gradient", "<bold><gradient:#ff0000:#0000ff>a\\<b</gradient>", "a<b"},
      // Discord's U+200B between backticks only in discord.
      {"discord", "\x1b[0;31m``\u200b``\u200b`\x1b[0m", "`````"},
      {"discord", "`\u200b``\u200ba", "`\u200b``\u200ba"},
      {"ansi", "``\u200b`", "``\u200b`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.markup);
    const OutputFormat format = *OutputFormatNamed(c.format);
    EXPECT_EQ(StripCodes(c.markup, format), c.text);
    // In pieces of any size, a code cut by a piece's end held for the next.
    for (std::size_t size = 1; size < 5; ++size) {
      CodeStripper stripper(format);
      std::string out;
      for (std::size_t at = 0; at < c.markup.size(); at += size)
        stripper.Feed(std::string_view(c.markup).substr(at, size), false, out);
      stripper.Feed({}, true, out);
      EXPECT_EQ(out, c.text) << "in pieces of " << size;
    }
  }
  EXPECT_TRUE(IsFrameLine("```ansi", *OutputFormatNamed("discord")));
  EXPECT_FALSE(IsFrameLine("```ansi", *OutputFormatNamed("ansi")));
}

// A CR just before the LF ends the line, as in any CRLF text, but for one after a code that
// opens: that CR is the code's letter. One that ends the codes' letters, or the input, stays.
TEST(Recolour, KeepsACrThatWasALetter) {
  const struct {
    const char* format;
    std::string stream;
    std::vector<std::string> lines;
  } cases[] = {
      {"font", "<font color=FF0000>a</font><font color=0000FF>\r</font>\n", {"a\r"}},
      {"bbcode", "[color=#FF0000]a[/color][color=#0000FF]\r[/color]\n", {"a\r"}},
      {"font", "<font color=FF0000>a</font>\r\n<b>b</b>\r\n\r\n", {"a", "b", ""}},
      {"mc-hex", "&#ff0000a&#0000ff\r\n&#ff0000a&r\r\n&#ff0000a\r\n", {"a\r", "a", "a"}},
      {"mc-section", "\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70\u00a7l\r\n", {"\r"}},
      {"minimessage", "<#ff0000>a<#0000ff>\r\n<#ff0000>a</bold>\r\n<reset>\r\n", {"a\r", "a", ""}},
      {"ansi", "\x1b[31ma\x1b[0m\r\n\x1b[31ma\x1b[38;5;1m\r\n\x1b[31ma\x1b[0m\r", {"a", "a\r", "a\r"}},
      {"discord", "```ansi\r\n\x1b[0;31ma\x1b[0m\r\n```\r\n", {"a"}},
      {"font", "a\r\r\nb\rc\n\r", {"a\r", "b\rc", "\r"}},
      // A last line without its LF is a line, though only codes.
      {"mc-hex", "a\n&#ff0000", {"a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.stream);
    const OutputFormat format = *OutputFormatNamed(c.format);
    for (std::size_t size = 0; size < 4; ++size) EXPECT_EQ(Recoloured(c.stream, format, size), c.lines) << size;
  }
  // Whole lines, as the page cuts them.
  const OutputFormat mcHex = *OutputFormatNamed("mc-hex");
  EXPECT_EQ(StripCodes("&#ff0000a&#0000ff", mcHex, true), "a\r");
  EXPECT_EQ(StripCodes("&#ff0000a&r", mcHex, true), "a");
  EXPECT_EQ(StripCodes("&#ff0000a&#0000ff", mcHex), "a");
}

// For every format, on random texts and random settings: a line read back out of its markup
// by the tool's reading path and coloured again is the line. Where a format writes codes by
// each letter, this holds whatever the text, codes and CRs in it; where letters stand side by
// side (one gradient tag, or one code for letters of a colour), for texts that hold no code of
// any family. A CR among the letters, last or not, comes back as itself, with spaces left
// plain too.
TEST(Recolour, ALineRecolouredIsTheLine) {
  static constexpr std::string_view kLetters[] = {
      "a",      "Z",          " ",      "  ",   "\t", "<",   ">",  "&",  "#",   "[",     "]",    "\\",
      "`",      "\"",         "\u00a7", "x",    "f",  "r",   "l",  "1",  ";",   "m",     "/",    "e\u0301",
      "\u65e5", "\U0001F44D", "\u200b", "\x1b", "\r", "<b>", "&l", "&#", "[b]", "\x1b[", "&lt;", "font color="};
  std::mt19937 random(27);
  std::map<std::string_view, int> checked;
  for (int round = 0; round < 600; ++round) {
    std::string text;
    for (std::size_t i = random() % 16; i > 0; --i) text += kLetters[random() % std::size(kLetters)];
    for (const OutputFormat& format : OutputFormats()) {
      if (!Recolours(format)) continue;
      const bool sideBySide = LettersSideBySide(format);
      if (sideBySide && HoldsCodes(text)) continue;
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
      const std::vector<std::string> read = Recoloured(first + "\n", format, 1 + random() % 7);
      ASSERT_EQ(read.size(), 1u) << format.name << " " << text;
      writer.AppendLine(again, SplitLetters(read.front()), line);
      EXPECT_EQ(again, first) << format.name << " " << text;
      ++checked[format.name];
    }
  }
  for (const auto& [name, count] : checked) EXPECT_GT(count, 100) << name;
}

}  // namespace
}  // namespace tintwright
