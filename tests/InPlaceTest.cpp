// A terminal program's output recoloured in place: which sequences are kept and which drawn,
// whole or cut anywhere; plain lines written as the ordinary path writes them; the colours
// following the screen's columns and rows as the kept layout moves the cursor; the terminal
// left as found.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/frames/InPlace.h"
#include "markup/frames/LineOutput.h"
#include "markup/line/Recolour.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

// The input recoloured as the tool does with --recolour, fed in pieces of piece bytes (0: whole).
std::string InPlace(std::string_view input, const MarkupOptions& options, ScreenSize screen = {}, std::size_t piece = 0,
                    std::vector<LineNotice>* notices = nullptr) {
  std::string out;
  StringSink sink(out);
  FrameOptions frames;
  frames.screenColumns = screen.columns;
  frames.screenRows = screen.rows;
  LineOutput output(options, frames, sink, [notices](const LineNotice& n) {
    if (notices != nullptr) notices->push_back(n);
  });
  ByteSink& in = output.Input();
  for (std::size_t at = 0; piece != 0 && at < input.size(); at += piece)
    in.Feed(input.substr(at, std::min(piece, input.size() - at)), false);
  in.Feed(piece != 0 ? std::string_view() : input, true);
  output.End();
  return out;
}

MarkupOptions Recolouring(std::string_view format) {
  MarkupOptions options = Options(format);
  options.recolour = true;
  return options;
}

// The colour code written just before the first letter in out.
std::string CodeBefore(const std::string& out, std::string_view letter) {
  const std::size_t at = out.find(letter);
  const std::size_t code = out.rfind("\x1b[38", at);
  return at == std::string::npos || code == std::string::npos ? "" : out.substr(code, at - code);
}

constexpr std::string_view kEscapePicture = "\u241b";

TEST(InPlace, KeepsTheLayoutAndDrawsEveryOtherSequence) {
  const struct {
    std::string sequence;
    bool kept;
  } cases[] = {
      {"\x1b[2A", true},
      {"\x1b[B", true},
      {"\x1b[30C", true},
      {"\x1b[9999999D", true},
      {"\x1b[3E", true},
      {"\x1b[F", true},
      {"\x1b[5G", true},
      {"\x1b[3;4H", true},
      {"\x1b[H", true},
      {"\x1b[2;2f", true},
      {"\x1b[7d", true},
      {"\x1b[K", true},
      {"\x1b[2K", true},
      {"\x1b[J", true},
      {"\x1b[2J", true},
      {"\x1b"
       "7",
       true},
      {"\x1b"
       "8",
       true},
      {"\x1b[s", true},
      {"\x1b[u", true},
      {"\x1b[?25l", true},
      {"\x1b[?25h", true},
      {"\x1b[?7l", true},
      {"\x1b[?7h", true},
      {"\r", true},
      {"\b", true},
      // Beyond the layout: titles, hyperlinks, the clipboard, strings, modes, queries.
      {"\x1b]0;title\x07", false},
      {"\x1b]8;;http://x\x1b\\", false},
      {"\x1b]52;c;eA==\x07", false},
      {"\x1bP1$r\x1b\\", false},
      {"\x1b_x\x1b\\", false},
      {"\x1b^x\x1b\\", false},
      {"\x1bXx\x1b\\", false},
      {"\x1b[?1049h", false},
      {"\x1b[?1000h", false},
      {"\x1b[6n", false},
      {"\x1b[c", false},
      {"\x1b[>c", false},
      {"\x1b=", false},
      {"\x1b(0", false},
      {"\x1b[3J", false},
      {"\x1b[?25;7l", false},
      {"\x1b[1;2A", false},
      {"\x1b[1 q", false},
      {"\x1b[>4;1m", false},
      {"\x1b[1:2H", false},
      {"\x1b[2;3r", false},
      {"\x1b[4h", false},
      {"\x1b"
       "c",
       false},
      {"\x1b[5s", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sequence.substr(1));
    for (const char* format : {"ansi", "ansi256", "ansi16", "plain"}) {
      const std::string out = InPlace("a" + c.sequence + "b\n", Recolouring(format));
      EXPECT_EQ(out.find(c.sequence) != std::string::npos, c.kept) << format;
      EXPECT_EQ(out.find(kEscapePicture) != std::string::npos, !c.kept && c.sequence[0] == '\x1b') << format;
      // Cut anywhere, the same.
      for (std::size_t piece = 1; piece < 4; ++piece)
        EXPECT_EQ(InPlace("a" + c.sequence + "b\n", Recolouring(format), {}, piece), out) << piece;
    }
  }
}

// Every letter, SGR taken out, the rest cut at every size: what comes out is the same.
TEST(InPlace, SequencesCutAnywhereReadAsWhole) {
  const std::string input =
      "\x1b[?25l\x1b[1;38;2;1;2;3mh\u00e9llo\x1b[0m \x1b]0;t\x07w\u0301\u65e5\x1b[3A\x1b[12C\U0001F44D\r\n"
      "\x1b[38:5:9mx\x1b[K\ty\b\x1b"
      "7z\x1b"
      "8\xff\x1b[?25h\x1b[";
  const std::string whole = InPlace(input, Recolouring("ansi"));
  EXPECT_EQ(whole.find("\x1b[1;38"), std::string::npos);
  for (std::size_t piece = 1; piece < 9; ++piece) EXPECT_EQ(InPlace(input, Recolouring("ansi"), {}, piece), whole);
}

// Every family's codes come out between the layout, whole or cut anywhere; a code cut by a
// sequence is none.
TEST(InPlace, KeepsWhatLooksLikeAnotherFamilysCodes) {
  // A terminal program's & and < are its letters: a file named R&D, a&&b in code, <b> in a log.
  const std::string text = "R&D &x&1 a&&b <b>x</b> [b] \u00a7l";
  const std::string plain = InPlace(text + "\n", Recolouring("ansi"));
  for (std::size_t piece = 0; piece < 5; ++piece) {
    EXPECT_EQ(InPlace("\x1b[1;31m" + text + "\x1b[0m\n", Recolouring("ansi"), {}, piece), plain) << piece;
  }
  EXPECT_EQ(InPlace(text + "\n", Recolouring("plain")), text + "\n");
}

// Lines with no layout, shorter than the screen, come out as the ordinary path writes them, in
// every format for a terminal's screen,
// whatever the shapes and paints; a TAB too, that stops before the screen's edge.
TEST(InPlace, APlainLineComesOutAsTheOrdinaryPathWritesIt) {
  static constexpr std::string_view kLetters[] = {"a", "Z", " ", "\t",   "<",    "&", "e\u0301", "\u65e5", "\U0001F44D",
                                                  "1", ";", "m", "\x7f", "\x01", "[", "b]",      "\u00a7", "r"};
  std::mt19937 random(30);
  for (int round = 0; round < 200; ++round) {
    for (const char* format : {"ansi", "ansi256", "ansi16", "plain"}) {
      MarkupOptions options = Options(format);
      const auto colour = [&random] { return static_cast<TColor>(random() & 0xFFFFFF); };
      options.gradient = GradientThrough(std::vector<TColor>{colour(), colour(), colour()});
      options.decorations =
          Decorations::FromBits(static_cast<std::uint8_t>(random()) & options.format.decorations.Bits());
      options.skipSpaces = random() % 2 == 0;
      options.group = 1 + random() % 3;
      if (random() % 2 == 0)
        options.repeat = 2 + random() % 5, options.shift = static_cast<std::int64_t>(random() % 7) - 3;
      if (random() % 3 == 0) options.width = 1 + random() % 30;
      options.highlight = options.format.highlights && random() % 2 == 0;
      std::string coloured;
      MarkupWriter writer(options);
      for (std::uint64_t line = 0, lines = 1 + random() % 4; line < lines; ++line) {
        std::string text;
        for (std::size_t i = random() % 25; i > 0; --i) text += kLetters[random() % std::size(kLetters)];
        // Where letters stand side by side, a code in the text is read as one.
        if (LettersSideBySide(options.format) && HoldsCodes(text)) text.clear();
        writer.AppendLine(coloured, SplitLetters(text), line);
        coloured += '\n';
      }
      options.recolour = true;
      EXPECT_EQ(InPlace(coloured, options, {1000, 24}), coloured) << format << " round " << round;
    }
  }
}

// The colours follow the cursor: a letter moved up beside earlier lines takes the colour of the
// column and row where it lands, as a letter written there on a plain line does.
TEST(InPlace, LettersTakeTheColourOfWhereTheyLand) {
  MarkupOptions options = Recolouring("ansi");
  options.repeat = 12;
  options.shift = 2;
  const struct {
    const char* input;
    const char* plain;  // the same cells, written with no layout
  } cases[] = {
      {"ab\n\n\n\x1b[3A\x1b[9999D\x1b[5CX\n", "ab   X\n"},  // neofetch's way, up and across
      {"ab\n\x1b[99AX\n", "X\n"},                           // up past the first row: no further
      {"ab\x1b"
       "7\ncd\n\x1b"
       "8X\n",
       "abX\n"},  // saved and restored
      {"ab\x1b[s\ncd\x1b[uX\n", "abX\n"},
      {"\n\nab\x1b[1;4HX\n", "   X\n"},  // the screen's first row
      {"a\x1b[2;3fX\n", "\n  X\n"},
      {"abcd\x1b[2GX\n", " X\n"},
      {"abcd\rX\n", "X\n"},
      {"abcd\b\bX\n", "  X\n"},
      {"ab\x1b[3BX\n", "\n\n\n  X\n"},
      {"ab\x1b[3EX\n", "\n\n\nX\n"},
      {"\n\nab\x1b[FX\n", "\nX\n"},
      {"\n\n\x1b[1dX\n", "X\n"},
      {"\x1b[5C\x1b[2DX\n", "   X\n"},
      {"abcdefghij"
       "X\n",
       "abcdefghij\nX\n"},                        // wrapped at the screen's edge
      {"\x1b[?7labcdefghijX\n", "abcdefghiX\n"},  // no wrap: on the last column
      {"\x1b[8C\tX\n", "         X\n"},           // a TAB stops at the last column
      {"\x1b[20B\x1b[3A"
       "X\n",
       "\nX\n"},  // never below the screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const ScreenSize screen{10, 5};
    const std::string out = InPlace(c.input, options, screen);
    EXPECT_FALSE(CodeBefore(out, "X").empty());
    EXPECT_EQ(CodeBefore(out, "X"), CodeBefore(InPlace(c.plain, options, screen), "X"));
  }
}

// Scrolled: rows keep their numbers, and the screen's first row moves down with its last.
TEST(InPlace, TheScreenScrollsWithItsLastRow) {
  MarkupOptions options = Recolouring("ansi");
  options.repeat = 20;
  options.shift = 3;
  // Seven rows on a screen of five: the first row on the screen is row 2.
  EXPECT_EQ(CodeBefore(InPlace("\n\n\n\n\n\n\x1b[HX\n", options, {30, 5}), "X"),
            CodeBefore(InPlace("\n\nX\n", options, {30, 5}), "X"));
}

TEST(InPlace, LeavesTheTerminalAsFound) {
  const MarkupOptions options = Recolouring("ansi");
  const std::string hidden = InPlace("\x1b[?25l\x1b[?7la\n", options);
  EXPECT_TRUE(hidden.ends_with("\x1b[?25h\x1b[?7h")) << hidden;
  // Layout after a line's last letter comes after its colours' reset.
  EXPECT_TRUE(InPlace("\x1b[?25la\x1b[?25h\n", options).ends_with("a\x1b[0m\x1b[?25h\n"));
  // A last line of layout alone leaves the cursor where it put it; one of letters is a line.
  EXPECT_TRUE(InPlace("a\n\x1b[2A", options).ends_with("\x1b[0m\n\x1b[2A"));
  EXPECT_TRUE(InPlace("a", options).ends_with("\x1b[0m\n"));
  // A restored cursor may bring back colours saved with it.
  EXPECT_TRUE(InPlace("a\x1b"
                      "7b\n\x1b"
                      "8",
                      options)
                  .ends_with("\x1b[0m"));
  // With the colours behind the letters, an erase erases in no colour of theirs.
  MarkupOptions highlight = options;
  highlight.highlight = true;
  EXPECT_NE(InPlace("ab\x1b[Kc\n", highlight).find("\x1b[0m\x1b[K"), std::string::npos);
}

TEST(InPlace, IllFormedUtf8IsReplacedAndItsLineNamed) {
  std::vector<LineNotice> notices;
  const std::string out = InPlace("ok\nb\xffx\xe2\x82\n", Recolouring("ansi"), {}, 0, &notices);
  // One U+FFFD for each maximal subpart: the lone byte, and the start of a code point cut short.
  std::size_t replaced = 0;
  for (std::size_t at = out.find("\uFFFD"); at != std::string::npos; at = out.find("\uFFFD", at + 1)) ++replaced;
  EXPECT_EQ(replaced, 2u);
  EXPECT_EQ(out.find('\xff'), std::string::npos);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].line, 2u);
  EXPECT_TRUE(notices[0].Refused());
}

}  // namespace
}  // namespace tintwright
