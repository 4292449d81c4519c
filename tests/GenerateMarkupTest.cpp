/*
 * Checks the markup string and the per-letter paints that GenerateMarkup returns together. A table
 * of texts fixes the default font tag format byte by byte, and further tests cover the empty text,
 * the limit on coloured letters, and the agreement between markup and paints. Colours passed in
 * hold red in the lowest byte, while the markup writes red first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/line/GenerateMarkup.h"

namespace tintwright {
namespace {

// One text with its two end colours and the exact markup expected. For example start 0x563412 has
// red 0x12, green 0x34 and blue 0x56, and comes out as 123456. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct MarkupCase {
  const char* name;
  std::string text;
  TColor start;
  TColor end;
  std::string markup;
};

class GenerateMarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(GenerateMarkupTest, WritesEachLetterInItsOwnFontTag) {
  const MarkupCase& c = GetParam();
  EXPECT_EQ(GenerateMarkup(c.text, c.start, c.end).markup, c.markup);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GenerateMarkupTest,
    testing::Values(
        MarkupCase{"empty", "", clRed, clBlue, ""},
        MarkupCase{"ab_red_to_blue", "ab", clRed, clBlue, "<font color=FF0000>a</font><font color=0000FF>b</font>"},
        MarkupCase{"one_letter_start_colour", "z", 0x563412, 0xFFFFFF, "<font color=123456>z</font>"},
        MarkupCase{"digits_padded_upper_case", "x", 0x0A0BFC, 0x0A0BFC, "<font color=FC0B0A>x</font>"},
        MarkupCase{"space_and_specials_unescaped", "< &>", 0, 0,
                   "<font color=000000><</font><font color=000000> </font>"
                   "<font color=000000>&</font><font color=000000>></font>"},
        MarkupCase{"quote_unescaped", "\"", 0, 0, "<font color=000000>\"</font>"},
        // The last letter is two code points and still gets exactly the end colour.
        MarkupCase{"last_letter_combining", "ae\u0301", clRed, clBlue,
                   "<font color=FF0000>a</font><font color=0000FF>e\u0301</font>"},
        MarkupCase{"emoji_letters", "\U0001F44D\U0001F3FD\U0001F1EB\U0001F1F7", clRed, clBlue,
                   "<font color=FF0000>\U0001F44D\U0001F3FD</font><font color=0000FF>\U0001F1EB\U0001F1F7</font>"},
        MarkupCase{"cyrillic", "\u041f\u0440\u0438", 0, 0xFEFEFE,
                   "<font color=000000>\u041f</font><font color=7F7F7F>\u0440</font><font color=FEFEFE>\u0438</font>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GenerateMarkup, EmptyTextGivesNoLetters) {
  const GeneratedMarkup result = GenerateMarkup("", clRed, clBlue);
  EXPECT_TRUE(result.markup.empty());
  EXPECT_TRUE(result.letters.empty());
}

// Each tag costs 26 bytes besides its letter, so fifty one-byte letters make 50 * 27 = 1350. The
// last letter kept has the end colour, which shows that the gradient spans the fifty letters and
// not the whole sixty.
TEST(GenerateMarkup, ColoursOnlyTheFirstFiftyLetters) {
  const std::string sixty(60, 'x');
  const GeneratedMarkup ascii = GenerateMarkup(sixty, clRed, clBlue);
  EXPECT_EQ(ascii.markup.size(), 1350u);
  // An assertion that stops the test, since back() on an empty vector is undefined.
  ASSERT_EQ(ascii.letters.size(), 50u);
  EXPECT_EQ(ascii.letters.back().previewColor, clBlue);

  // A family is three emoji of 4 bytes and two joiners of 3, so 18 bytes and five code points that
  // count as one letter. Counting bytes or code points towards the limit would cut the text far
  // earlier.
  std::string families;
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  for (int i = 0; i < 51; ++i) families += family;
  const GeneratedMarkup wide = GenerateMarkup(families, clRed, clBlue);
  ASSERT_EQ(wide.letters.size(), 50u);
  EXPECT_EQ(wide.letters.back().letter, family);
  EXPECT_EQ(wide.letters.back().previewColor, clBlue);
  EXPECT_EQ(wide.markup.size(), 50 * (26 + family.size()));
}

// The digits in the markup and the preview colour come from the same rounded components.
TEST(GenerateMarkup, PaintAgreesWithMarkupLetterByLetter) {
  const std::string text = "Tintwright \u00e9\u0301 & <b>!";
  const GeneratedMarkup result = GenerateMarkup(text, 0x123456, 0xFEDCBA);
  std::string rebuilt;
  std::string letters;
  for (const LetterPaint& paint : result.letters) {
    EXPECT_EQ(paint.previewColor, PreviewColor(paint.components));
    rebuilt += LetterFragment(paint.letter, paint.components);
    letters += paint.letter;
  }
  // Joining the fragments gives back the markup only if nothing is written before, between or
  // after the letters.
  EXPECT_EQ(rebuilt, result.markup);
  EXPECT_EQ(letters, text);
  EXPECT_EQ(result.letters.front().previewColor, 0x123456u);
  EXPECT_EQ(result.letters.back().previewColor, 0xFEDCBAu);
}

TEST(GenerateMarkup, FragmentAndPreviewColourLayouts) {
  EXPECT_EQ(LetterFragment("q", {0x0A, 0xB0, 0x01}), "<font color=0AB001>q</font>");
  EXPECT_EQ(LetterFragment("q", {0, 0, 0}).size(), 27u);
  EXPECT_EQ(PreviewColor({0x11, 0x22, 0x33}), 0x332211u);
}

}  // namespace
}  // namespace tintwright
