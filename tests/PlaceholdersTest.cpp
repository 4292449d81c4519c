// Placeholders kept whole: where one is found, that the reader of lines finds the same as the
// splitter of a text however the bytes come and wherever a line's bound falls, and that every
// format writes each as one letter of one colour step with nothing inside it.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/core/Letters.h"
#include "markup/frames/LineAssembler.h"
#include "markup/line/CustomFormat.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/OutputFormat.h"

namespace tintwright {
namespace {

std::vector<std::string> Units(const std::string& text, std::size_t most = kEveryLetter) {
  std::vector<std::string> letters;
  for (const std::string_view letter : SplitLetters(text, most, true)) letters.emplace_back(letter);
  return letters;
}

TEST(Placeholders, OneLetterWhereTheNameIsOne) {
  const std::string name64(64, 'n');
  const struct {
    std::string text;
    std::vector<std::string> letters;
  } cases[] = {
      {"Hi %player%!", {"H", "i", " ", "%player%", "!"}},
      {"{a_b:c.d-9}{Z}", {"{a_b:c.d-9}", "{Z}"}},
      {"%" + name64 + "%", {"%" + name64 + "%"}},
      // 65 letters is no name.
      {"%" + name64 + "n%",
       [&] {
         std::vector<std::string> each{"%"};
         for (int i = 0; i < 65; ++i) each.emplace_back("n");
         each.emplace_back("%");
         return each;
       }()},
      // A closing sign opens nothing; an opening sign with no name yet opens anew.
      {"%a%b%", {"%a%", "b", "%"}},
      {"%%a%", {"%", "%a%"}},
      {"{{a}}", {"{", "{a}", "}"}},
      {"%a}{a%", {"%", "a", "}", "{", "a", "%"}},
      {"%%", {"%", "%"}},
      {"{}", {"{", "}"}},
      {"%a b%", {"%", "a", " ", "b", "%"}},
      {"%\u00e9%", {"%", "\u00e9", "%"}},
      // A name's letter with a mark on it is no name's; a mark on the closing sign stays on it,
      // and a letter that ends in the opening sign opens one.
      {"%a\u0301%", {"%", "a\u0301", "%"}},
      {"%a%\u0301b", {"%a%\u0301", "b"}},
      {"\u0600%a%", {"\u0600%a%"}},
      {"%\u200da%", {"%\u200d", "a", "%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Units(c.text), c.letters);
  }
  // A line's bound counts a placeholder as one letter, one that starts before it whole.
  EXPECT_EQ(Units("ab%cd%ef", 3), (std::vector<std::string>{"a", "b", "%cd%"}));
  EXPECT_EQ(Units("ab%cd!ef", 3), (std::vector<std::string>{"a", "b", "%"}));
  EXPECT_EQ(Units("abc%d%", 3), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitLetters("%a%", kEveryLetter, false).size(), 3u);
}

// Random lines of what placeholders are made of and what breaks them.
std::string RandomLine(std::mt19937& random) {
  static const std::vector<std::string> pieces = {
      "%", "{",      "}",      "a",      "Z",      "9",          "_",  ":",        ".",      "-",
      " ", "\u0301", "\u200d", "\u0600", "\u00e9", "\U0001F44D", "\r", "%player%", "{name}", std::string(30, 'n')};
  std::uniform_int_distribution<std::size_t> length(0, 40), piece(0, pieces.size() - 1);
  std::string line;
  for (std::size_t n = length(random); n > 0; --n) line += pieces[piece(random)];
  return line;
}

// The reader of lines, fed in random pieces, at small bounds and in parts, hands over what the
// splitter finds in each line: the first letters of its bound, or every letter, the first part
// the first letters.
TEST(Placeholders, LinesReadInPiecesAsATextIsSplit) {
  std::mt19937 random(31);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> lines(1 + random() % 4);
    std::string input;
    for (std::string& line : lines) {
      line = RandomLine(random);
      while (line.ends_with('\r')) line.pop_back();  // a CR before the LF ends the line
      input += line + "\n";
    }
    const std::size_t most = 1 + random() % 12;
    const bool whole = random() % 2 == 0;
    std::vector<std::vector<std::string>> got(lines.size());
    std::vector<std::size_t> firstParts(lines.size());
    LineAssembler assembler(
        most, MaxHeldBytes(most),
        [&](const AssembledLine& line) {
          ASSERT_EQ(line.verdict, LineVerdict::Coloured);
          if (line.part == LinePart::First) firstParts[line.number - 1] = line.letters.size();
          for (const std::string_view letter : line.letters) got[line.number - 1].emplace_back(letter);
        },
        whole, true);
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t size = std::min<std::size_t>(1 + random() % 9, input.size() - at);
      const std::size_t used = assembler.Feed(std::string_view(input).substr(at, size), at + size == input.size());
      at += used;
      if (used == 0) {  // a code point cut short: handed in again with the next bytes
        const std::size_t rest = input.size() - at;
        at += assembler.Feed(std::string_view(input).substr(at, std::min<std::size_t>(rest, 8)), rest <= 8);
      }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(testing::PrintToString(lines[i]) + " bound " + std::to_string(most) + (whole ? " whole" : ""));
      const std::vector<std::string> all = Units(lines[i]);
      EXPECT_EQ(got[i], whole ? all : Units(lines[i], most));
      if (whole && all.size() > most) {
        EXPECT_EQ(firstParts[i], most);
      }
    }
  }
}

// In every format, each placeholder is written as it stands, and the line's colours are those
// of a line with one letter in its place. A custom format writes each letter as it is.
TEST(Placeholders, EachOneLetterOfOneColourStepInEveryFormat) {
  const std::string text = "a%b_c%d{e}";
  const std::string plain = "a#d*";
  for (const OutputFormat& format : OutputFormats()) {
    SCOPED_TRACE(std::string(format.name));
    MarkupOptions options;
    options.format = format;
    options.placeholders = true;
    const GeneratedMarkup kept = GenerateMarkup(text, options);
    const GeneratedMarkup alike = GenerateMarkup(plain, options);
    ASSERT_EQ(kept.letters.size(), 4u);
    EXPECT_EQ(kept.letters[1].letter, "%b_c%");
    EXPECT_EQ(kept.letters[3].letter, "{e}");
    // Where the server mixes the colours, it mixes them over the text it fills in.
    for (std::size_t i = 0; i < 4 && format.gradientOpen.empty(); ++i) {
      EXPECT_EQ(kept.letters[i].components, alike.letters[i].components) << i;
    }
    EXPECT_NE(kept.markup.find("%b_c%"), std::string::npos) << kept.markup;
    EXPECT_NE(kept.markup.find("{e}"), std::string::npos) << kept.markup;
    if (format.escape == LetterEscape::Json) {
      EXPECT_NE(kept.markup.find("\"%b_c%\""), std::string::npos);
    }
  }
  MarkupOptions custom;
  custom.custom = ParseCustomFormat("[{letter}]").format;
  custom.placeholders = true;
  EXPECT_EQ(GenerateMarkup(text, custom).markup, "[a][%b_c%][d][{e}]");
}

}  // namespace
}  // namespace tintwright
