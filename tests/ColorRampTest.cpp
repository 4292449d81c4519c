/*
 * Checks the colours a ColorRamp hands out letter by letter, from a start colour to an end colour.
 * Most tests collect a whole ramp through RunRamp and compare it with values worked out by hand,
 * so they pin down the rounding as well as the two ends. The last test drives the ramp itself, to
 * tell reading a colour apart from moving on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "markup/core/ColorRamp.h"

namespace tintwright {
namespace {

// Reads before each advance, so the first letter gets the start colour itself, and n letters span
// n - 1 steps.
std::vector<Components> RunRamp(TColor start, TColor end, int letters) {
  ColorRamp ramp;
  ramp.Start(start, end, letters);
  std::vector<Components> colours;
  for (int k = 0; k < letters; ++k) {
    colours.push_back(ramp.Current());
    ramp.Advance();
  }
  return colours;
}

// Copies v into all three colour bytes: 77 (0x4D) gives 0x4D4D4D. v must be 0 to 255, or it
// carries into the next byte.
constexpr TColor Grey(int v) { return static_cast<TColor>(v) * 0x010101u; }

// One channel value per letter, run on greys so all three channels must agree.
struct GreyRampCase {
  const char* name;
  int start;
  int end;
  // Its length is also the number of letters the ramp is run for.
  std::vector<int> expected;
};

class GreyRampTest : public testing::TestWithParam<GreyRampCase> {};

TEST_P(GreyRampTest, GivesEachLetterItsRoundedValue) {
  const GreyRampCase& c = GetParam();
  std::vector<int> red, green, blue;
  for (const Components& colour : RunRamp(Grey(c.start), Grey(c.end), static_cast<int>(c.expected.size()))) {
    red.push_back(colour.red);
    green.push_back(colour.green);
    blue.push_back(colour.blue);
  }
  EXPECT_EQ(red, c.expected);
  EXPECT_EQ(green, c.expected);
  EXPECT_EQ(blue, c.expected);
}

// Each case's name becomes part of its test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ramps, GreyRampTest,
                         testing::Values(
                             // Steps that are exact binary fractions tie exactly on .5 and go to the even side.
                             GreyRampCase{"ties_to_even_0_to_1", 0, 1, {0, 0, 1}},
                             GreyRampCase{"ties_to_even_1_to_2", 1, 2, {1, 2, 2}},
                             // The fourth value accumulates to just above 6.5, so it is 7, not the even 6.
                             GreyRampCase{"accumulated_error_breaks_tie_up", 0, 13, {0, 2, 4, 7, 9, 11, 13}},
                             GreyRampCase{"falling_ends_just_below_zero", 13, 0, {13, 11, 9, 6, 4, 2, 0}},
                             GreyRampCase{"sixth_of_eleven_is_9_not_8", 0, 17, {0, 2, 3, 5, 7, 9, 10, 12, 14, 15, 17}},
                             GreyRampCase{"equal_ends_stay_put", 77, 77, {77, 77, 77, 77, 77}},
                             GreyRampCase{"one_letter_gets_the_start", 200, 10, {200}},
                             GreyRampCase{"two_letters_get_both_ends", 3, 250, {3, 250}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorRamp, RedToBlueOverTwoLetters) {
  EXPECT_EQ(RunRamp(clRed, clBlue, 2), (std::vector<Components>{{255, 0, 0}, {0, 0, 255}}));
}

// TColor keeps red in the low byte and blue in the high one. Green's middle value is 127.5, a tie
// that goes to the even 128.
TEST(ColorRamp, ChannelsRunIndependently) {
  // Red rises, green falls, blue stays.
  const std::vector<Components> colours = RunRamp(0x400000 | 0xFF00, 0x400000 | 0x0C, 3);
  EXPECT_EQ(colours, (std::vector<Components>{{0, 255, 64}, {6, 128, 64}, {12, 0, 64}}));
}

TEST(ColorRamp, FiftyLettersRunMonotonicallyEndToEnd) {
  for (const auto& [start, end] : {std::pair{Grey(0), Grey(255)}, std::pair{Grey(255), Grey(0)}}) {
    SCOPED_TRACE(start < end ? "rising" : "falling");
    const std::vector<Components> colours = RunRamp(start, end, 50);
    EXPECT_EQ(colours.front().red, start & 0xFF);
    EXPECT_EQ(colours.back().red, end & 0xFF);
    for (std::size_t k = 1; k < colours.size(); ++k) {
      // Comparing whole colours gives the direction only because both are greys.
      if (start < end)
        EXPECT_LE(colours[k - 1].red, colours[k].red) << "letter " << k;
      else
        EXPECT_GE(colours[k - 1].red, colours[k].red) << "letter " << k;
    }
  }
}

TEST(ColorRamp, CurrentDoesNotMoveTheRamp) {
  ColorRamp ramp;
  ramp.Start(Grey(0), Grey(13), 7);
  ramp.Advance();
  const Components first = ramp.Current();
  EXPECT_EQ(ramp.Current(), first);
  // One step is 13 / 6, about 2.17, which rounds to 2.
  EXPECT_EQ(ramp.Current(), (Components{2, 2, 2}));
}

}  // namespace
}  // namespace tintwright
