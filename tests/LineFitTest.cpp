// A line fitted to a length: the finest group with which it fits, against a search over every
// group, and the groups tried.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "markup/colour/ColourStops.h"
#include "markup/core/Letters.h"
#include "markup/line/LineFit.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

// The groups tried for a line of places places: the smallest of each number of runs, once,
// from the one given on.
TEST(LineFit, TriesTheSmallestGroupOfEachNumberOfRuns) {
  for (std::size_t places = 0; places <= 300; ++places) {
    for (const std::size_t first : {std::size_t{1}, std::size_t{2}, std::size_t{7}, places + 1}) {
      if (first == 0) continue;
      std::set<std::size_t> runs;
      std::size_t last = 0;
      for (std::size_t g = first; g != 0; g = NextFitGroup(g, places)) {
        ASSERT_GT(g, last);
        last = g;
        const std::size_t count = places == 0 ? 0 : (places + g - 1) / g;
        ASSERT_TRUE(runs.insert(count).second) << places << " " << g;
        // No smaller group from first on gives the same number of runs.
        if (g > first && places != 0) {
          ASSERT_NE((places + g - 2) / (g - 1), count) << places << " " << g;
        }
      }
      // Every number of runs a group from first on gives is tried, down to one.
      for (std::size_t g = first; g <= places; ++g) ASSERT_TRUE(runs.contains((places + g - 1) / g)) << places;
    }
  }
}

// The smallest group from options.group, among all up to the line's letters and one past, with
// which the line is at most most units long, and its markup; none where none is.
std::optional<std::pair<std::size_t, std::string>> Searched(const MarkupOptions& options,
                                                            const std::vector<std::string_view>& letters,
                                                            std::size_t most) {
  for (std::size_t g = options.group; g <= std::max(options.group, 2 * letters.size() + 2); ++g) {
    MarkupOptions grouped = options;
    grouped.group = g;
    MarkupWriter writer(grouped);
    std::string markup;
    writer.AppendLine(markup, letters);
    if (LineLength(markup, options.format) <= most) return std::pair{g, markup};
  }
  return std::nullopt;
}

struct FitCase {
  const char* format;
  std::size_t most;
  std::size_t group = 1;
  bool skipSpaces = false;
  std::size_t width = 0;
  const char* stops = "#ff0000,#0000ff";
};

// Seeded random lines of letters that escape, take two UTF-16 units or two columns, and spaces.
TEST(LineFit, FindsWhatASearchOverEveryGroupFinds) {
  const FitCase cases[] = {
      {"discord", 60},
      {"discord", 40, 3},
      {"discord", 50, 1, true},
      {"discord", 45, 1, false, 30, "#ff0000,#00ff00,#0000ff,#ffffff"},
      {"mc-hex", 256},
      {"mc-hex", 120, 2},
      {"mc-x", 200, 1, true},
      {"mc-section", 300, 1, false, 20},
      {"minimessage", 150, 1, false, 0, "#000000,#010101"},
      {"minimessage-gradient", 60},
      {"mc-json", 256},
      {"mc-json", 700, 4, true},
  };
  const std::string_view pool[] = {"a", "b", " ", "\u00e9", "<", "\"", "`", "\\", "\u4e2d", "\U0001F600", "x"};
  std::mt19937 random(31);
  for (const FitCase& c : cases) {
    MarkupOptions options = Options(c.format);
    options.group = c.group;
    options.skipSpaces = c.skipSpaces;
    options.width = c.width;
    options.gradient.stops = ParseColourStops(c.stops).stops;
    LineFitter fitter(options, c.most);
    for (int round = 0; round < 60; ++round) {
      std::string text;
      const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 70)(random);
      for (std::size_t i = 0; i < count; ++i) text += pool[std::uniform_int_distribution<std::size_t>(0, 10)(random)];
      const std::vector<std::string_view> letters = SplitLetters(text, kEveryLetter);
      SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.most) + " " + text);
      const auto searched = Searched(options, letters, c.most);
      // Found without writing the line, where its length needs no writing.
      const LineFitter::Found found = fitter.GroupOf(letters);
      if (found.known) {
        EXPECT_EQ(found.group, searched ? std::optional(searched->first) : std::nullopt);
      }
      const auto fitted = fitter.Fit(letters, 0);
      ASSERT_EQ(fitted.has_value(), searched.has_value());
      if (!fitted) {
        EXPECT_GT(fitter.Shortest(), c.most);
        continue;
      }
      EXPECT_EQ(fitted->group, searched->first);
      EXPECT_EQ(fitted->markup, searched->second);
      EXPECT_EQ(fitted->length, LineLength(searched->second, options.format));
    }
  }
}

// Past kEveryGroupUpTo places, the smallest group of each number of runs: the same as every
// group, where no code breaks a run of backticks.
TEST(LineFit, FindsOverLongLinesWhatASearchFinds) {
  const std::string_view pool[] = {"a", " ", "\u00e9", "<", "\"", "\U0001F600"};
  std::mt19937 random(7);
  // Many stops, so that Discord's colours change often and fewer runs make a shorter line.
  const char* stripes = "red,lime,blue,white,red,lime,blue,white,red,lime,blue,white,red,lime,blue,white";
  for (const FitCase& c :
       {FitCase{"discord", 1300, 1, false, 0, stripes}, FitCase{"discord", 1240, 1, true, 0, stripes},
        FitCase{"discord", 1250, 5, false, 0, stripes}}) {
    MarkupOptions options = Options(c.format);
    options.skipSpaces = c.skipSpaces;
    options.gradient.stops = ParseColourStops(c.stops).stops;
    LineFitter fitter(options, c.most);
    for (int round = 0; round < 3; ++round) {
      std::string text;
      for (std::size_t i = 0; i < 1200; ++i) text += pool[std::uniform_int_distribution<std::size_t>(0, 5)(random)];
      const std::vector<std::string_view> letters = SplitLetters(text, kEveryLetter);
      SCOPED_TRACE(std::string(c.format) + " " + std::to_string(round));
      const auto searched = Searched(options, letters, c.most);
      const auto fitted = fitter.Fit(letters, 0);
      ASSERT_EQ(fitted.has_value(), searched.has_value());
      if (fitted) {
        EXPECT_EQ(fitted->group, searched->first);
      }
    }
  }
}

// Chat counts UTF-16 units, two for a code point past U+FFFF; a message counts characters.
TEST(LineFit, CountsAsTheDestinationCounts) {
  const std::string line = "a\u00e9\u4e2d\U0001F600";
  EXPECT_EQ(LineLength(line, *OutputFormatNamed("mc-hex")), 5);
  EXPECT_EQ(LineLength(line, *OutputFormatNamed("mc-json")), 5);
  EXPECT_EQ(LineLength(line, *OutputFormatNamed("discord")), 4);
  // Every length and alignment, against the count a code point at a time.
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string("a\u00e9\u4e2d\U0001F600\x7f").substr(i % 11, 1 + i % 7);
  for (std::size_t start = 0; start < 9; ++start) {
    for (std::size_t size = 0; start + size <= text.size(); size += 5) {
      const std::string_view piece = std::string_view(text).substr(start, size);
      std::size_t points = 0, units = 0;
      for (const char c : piece) {
        points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        units += ((static_cast<unsigned char>(c) & 0xC0) != 0x80) + (static_cast<unsigned char>(c) >= 0xF0);
      }
      EXPECT_EQ(LineLength(piece, *OutputFormatNamed("discord")), points) << start << " " << size;
      EXPECT_EQ(LineLength(piece, *OutputFormatNamed("mc-hex")), units) << start << " " << size;
    }
  }
}

}  // namespace
}  // namespace tintwright
