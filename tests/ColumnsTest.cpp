// The columns a letter takes as a terminal shows it (wide letters, emoji shown as emoji, flags,
// keycaps, tabs), and text art keeping its colours column by column.

#include <gtest/gtest.h>

#include <string>

#include "markup/line/LetterPlaces.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

TEST(Columns, WideLettersTakeTwo) {
  const struct {
    const char* letter;
    std::size_t columns;
  } cases[] = {
      {"a", 1},
      {"\u00e9", 1},
      {"e\u0301", 1},
      {"\x1b", 1},
      {"\u65e5", 2},
      {"\uff21", 2},
      {"\u3000", 2},
      {"\U0001F44D", 2},
      {"\U0001F44D\U0001F3FD", 2},  // emoji shown as emoji by default
      {"\u2764", 1},
      {"\u2764\ufe0f", 2},  // a heart shown as text, and asked to be an emoji
      {"\U0001F1EB\U0001F1F7", 2},
      {"\U0001F1EB", 1},  // a flag, and a lone regional indicator
      {"1\ufe0f\u20e3", 2},
      {"1\u20e3", 1},
      {"a\ufe0f", 1},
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

}  // namespace
}  // namespace tintwright
