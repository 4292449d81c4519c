// The text boxes' line rule: where a paste's first line ends and how many lines it holds,
// whichever pieces it arrives in.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "markup/core/Letters.h"
#include "markup/line/TextLimits.h"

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
      {u"abc\n", 3, 1},  // a break at the end starts no line
      {u"\n", 0, 1},
      {u"\nabc", 0, 2},
      {u"a\r\nb\r\nc", 1, 3},  // CR LF is one break
      {u"a\r\rb", 1, 3},
      {u"a\n\rb", 1, 3},  // LF CR is two
      {u"a\vb\fc\x85"
       u"d\u2028e\u2029f",
       1, 6},
      {u"\U0001F44D\U0001F3FD\nx", 4, 2},  // units, not code points
      {u"a\tb\u000Ec\u200Dd", 7, 1},       // tab, other controls and joiners are no breaks
  };
  for (const auto& [text, firstLine, lines] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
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
  const TextLimits light{3, 8, 5};
  EXPECT_EQ(FirstLimitPassed("e\u0301\u0301", light), LimitPassed::None);  // 5 bytes
  EXPECT_EQ(FirstLimitPassed("ae\u0301\u0301\u0301", light), LimitPassed::LetterBytes);
  EXPECT_EQ(FirstLimitPassed("ae\u0301\u0301\u0301\u0301", light), LimitPassed::LetterBytes);  // bytes too
}

// FittingPrefix written the long way: every letter boundary of before and inserted read as one
// text, the ones inside inserted tried from the longest.
std::size_t FittingPrefixReference(const std::string& before, const std::string& inserted, const std::string& after,
                                   bool insertedWhole, TextLimits limits) {
  std::vector<std::size_t> cuts;
  std::size_t end = 0;
  ForEachLetter(before + inserted, std::numeric_limits<std::size_t>::max(), [&](std::string_view letter) {
    end += letter.size();
    if (end > before.size() && (end < before.size() + inserted.size() || insertedWhole))
      cuts.push_back(end - before.size());
  });
  for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
    const std::string whole = before + inserted.substr(0, *cut) + after;
    if (FitsLimits(whole, limits)) return *cut;
  }
  return 0;
}

struct FittingCase {
  const char* name;
  std::string before, inserted, after;
  bool insertedWhole;
  TextLimits limits;
  std::size_t kept;
};

TEST(TextLimitsTest, FittingPrefixCutsWhereALetterEndsInTheTextAsItWillStand) {
  const std::string f = "\U0001F1EB", r = "\U0001F1F7";  // regional indicators F and R
  const FittingCase cases[] = {
      {"letters that fit", "ab", "cdef", "", true, {4, 100}, 2},
      {"bytes that fit", "", "a\u00E9b", "", true, {5, 2}, 1},
      {"last letter may go on", "", "ab", "", false, {5, 100}, 1},
      {"a mark joins the letter before", "e", "\u0301x", "", true, {1, 100}, 2},
      {"a mark after joins the last letter", "", "ab", "\u0301", true, {2, 100}, 2},
      {"a lone indicator before pairs with the first", f, r + f + r + f, "", true, {2, 100}, 12},
      {"an even run of indicators before leaves the pairs", f + r, f + r + f + r, "", true, {2, 100}, 8},
      {"nothing fits", "ab", "c", "", true, {2, 100}, 0},
      {"a letter too heavy is left out with what follows", "a", "bc\u0301\u0301d", "", true, {9, 100, 3}, 1},
      {"marks that make the letter before too heavy", "e\u0301", "\u0301x", "", true, {9, 100, 4}, 0},
      {"a last letter made too heavy by a mark after", "", "abe\u0301\u0301", "\u0301", true, {9, 100, 4}, 2},
  };
  for (const FittingCase& c : cases) {
    EXPECT_EQ(FittingPrefix(c.before, c.inserted, c.after, c.insertedWhole, c.limits), c.kept) << c.name;
    EXPECT_EQ(FittingPrefixReference(c.before, c.inserted, c.after, c.insertedWhole, c.limits), c.kept) << c.name;
  }
}

TEST(TextLimitsTest, FittingPrefixAgreesWithTheReferenceOnRandomTexts) {
  // Pieces that join, pair or split letters: marks, indicators, joiners, emoji and their
  // modifiers, Hangul jamo, CR LF.
  const std::vector<std::string> pieces = {"a",          "\u0301", "\U0001F1EB", "\U0001F1F7", "\u200D", "\U0001F469",
                                           "\U0001F3FD", "\u1100", "\u1161",     "\r",         "\n",     "\u0416"};
  std::mt19937 random(17);
  const auto text = [&](int most) {
    std::string t;
    for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n) {
      t += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    return t;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string before = text(5), inserted = text(8), after = text(3);
    const bool whole = random() % 4 != 0;
    const TextLimits limits{std::uniform_int_distribution<std::size_t>(1, 5)(random),
                            std::uniform_int_distribution<std::size_t>(4, 48)(random),
                            std::uniform_int_distribution<std::size_t>(1, 16)(random)};
    ASSERT_EQ(FittingPrefix(before, inserted, after, whole, limits),
              FittingPrefixReference(before, inserted, after, whole, limits))
        << "round " << round;
  }
}

}  // namespace
}  // namespace tintwright
