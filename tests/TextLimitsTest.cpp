// The text boxes' line rule: where a paste's first line ends and how many lines it holds,
// whichever pieces it arrives in.

#include <gtest/gtest.h>

#include <string>

#include "markup/TextLimits.h"

namespace tintwright {
namespace {

struct LinesCase {
  std::u16string text;
  std::size_t firstLine;
  std::size_t lines;
};

TEST(TextLimitsTest, LineCounterFindsTheFirstLineAndCountsLinesInAnyPieces) {
  const LinesCase cases[] = {
      {u"", 0, 0},
      {u"abc", 3, 1},
      {u"abc\n", 3, 1},                // a break at the end starts no line
      {u"\n", 0, 1},
      {u"\nabc", 0, 2},
      {u"a\r\nb\r\nc", 1, 3},          // CR LF is one break
      {u"a\r\rb", 1, 3},
      {u"a\n\rb", 1, 3},               // LF CR is two
      {u"a\vb\fc\x85" u"d\u2028e\u2029f", 1, 6},
      {u"\U0001F44D\U0001F3FD\nx", 4, 2},  // units, not code points
      {u"a\tb\u000Ec\u200Dd", 7, 1},   // tab, other controls and joiners are no breaks
  };
  for (const auto& [text, firstLine, lines] : cases) {
    // Whole, then cut in two at every unit, so that a CR LF may fall across pieces.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      LineCounter counter;
      counter.Add(std::u16string_view(text).substr(0, cut));
      counter.Add(std::u16string_view(text).substr(cut));
      const std::string what = "text of " + std::to_string(text.size()) + " units cut at " + std::to_string(cut);
      EXPECT_EQ(counter.FirstLineLength(), firstLine) << what;
      EXPECT_EQ(counter.Lines(), lines) << what;
      EXPECT_EQ(counter.SawLineBreak(), firstLine < text.size()) << what;
    }
    EXPECT_EQ(FirstLineLength(text), firstLine);
  }
}

TEST(TextLimitsTest, FirstLimitPassedNamesTheLettersBeforeTheBytes) {
  const TextLimits limits{3, 8};
  EXPECT_EQ(FirstLimitPassed("abc", limits), LimitPassed::None);
  EXPECT_EQ(FirstLimitPassed("e\u0301\u0301\u0301", limits), LimitPassed::None);  // one letter, 7 bytes
  EXPECT_EQ(FirstLimitPassed("abcd", limits), LimitPassed::Letters);
  EXPECT_EQ(FirstLimitPassed("e\u0301\u0301\u0301\u0301", limits), LimitPassed::Bytes);
  EXPECT_EQ(FirstLimitPassed("abcd\u0301\u0301\u0301", limits), LimitPassed::Letters);  // both passed
}

}  // namespace
}  // namespace tintwright
