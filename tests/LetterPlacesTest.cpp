// Folds, shifts and runs: which colour of the ramp each letter's place takes, against a model of
// their rule, through the mapping and walked in order, and the colours they give a line.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "markup/line/LetterPlaces.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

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
      {3, 0, 1, 0, "0 1 2 1 0 1 2 1 0"},     {2, 0, 1, 0, "0 1 0 1 0"},           {3, 1, 1, 1, "1 2 1 0 1 2"},
      {3, -1, 1, 1, "1 0 1 2 1 0"},          {3, -1, 1, 5, "1 0 1 2 1 0"},        {0, 0, 2, 0, "0 0 1 1 2 2 3"},
      {3, 0, 2, 0, "0 0 1 1 2 2 1 1 0 0 1"}, {3, 1, 2, 1, "0 1 1 2 2 1 1 0 0 1"},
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
      ASSERT_EQ(placing.EntryOf(line, place), expected)
          << repeat << " " << shift << " " << group << " " << line << " " << place;
      ASSERT_EQ(walker.EntryAt(place), expected)
          << repeat << " " << shift << " " << group << " " << line << " " << place;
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

}  // namespace
}  // namespace tintwright
