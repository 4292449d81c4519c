// Highlights in each format that paints them, and the black or white text on them against
// WCAG 2's contrast worked out here for every colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "markup/line/GenerateMarkup.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

// Black text or white, whichever has the higher WCAG 2 contrast ratio; the luminance worked out
// here in long double, for every colour there is, and nowhere near the threshold.
TEST(Contrast, BlackOrWhiteAsWcagTwoChooses) {
  const struct {
    TColor colour;  // 0xRRGGBB, as the web writes it
    bool black;
  } cases[] = {{0xFFFFFF, true}, {0x000000, false}, {0xFF0000, true}, {0x0000FF, false},
               {0x00FF00, true}, {0x757575, false}, {0x767676, true}, {0x808080, true}};
  for (const auto& c : cases) {
    const Components colour{static_cast<std::uint8_t>(c.colour >> 16), static_cast<std::uint8_t>(c.colour >> 8),
                            static_cast<std::uint8_t>(c.colour)};
    EXPECT_EQ(BlackTextOn(colour), c.black) << std::hex << c.colour;
  }
  long double linear[256];
  for (int v = 0; v < 256; ++v) {
    const long double s = v / 255.0L;
    linear[v] = s <= 0.03928L ? s / 12.92L : std::pow((s + 0.055L) / 1.055L, 2.4L);
  }
  long double nearest = 1;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const long double l = 0.2126L * linear[r] + 0.7152L * linear[g] + 0.0722L * linear[b];
        const long double blackRatio = (l + 0.05L) / 0.05L, whiteRatio = 1.05L / (l + 0.05L);
        nearest = std::min(nearest, std::fabs(blackRatio - whiteRatio));
        const Components colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b)};
        if (BlackTextOn(colour) != (blackRatio >= whiteRatio)) {
          FAIL() << r << " " << g << " " << b;
        }
      }
    }
  }
  EXPECT_GT(nearest, 1e-7L);  // no colour lies so near the threshold that rounding could choose
}

TEST(Highlight, PaintsTheBackground) {
  const struct {
    const char* format;
    Decorations decorations;
    std::string text;
    std::string markup;
  } cases[] = {
      {"ansi", {}, "ab", "\x1b[48;2;255;0;0ma\x1b[48;2;0;0;255mb\x1b[0m"},
      {"ansi256", {Decoration::Bold}, "ab", "\x1b[1;48;5;196ma\x1b[1;48;5;21mb\x1b[0m"},
      {"span",
       {},
       "ab",
       "<span style=\"background-color:#FF0000;color:#000000\">a</span>"
       "<span style=\"background-color:#0000FF;color:#FFFFFF\">b</span>"},
      {"span",
       {Decoration::Italic},
       "a<",
       "<span style=\"background-color:#FF0000;color:#000000;font-style:italic\">a</span>"
       "<span style=\"background-color:#0000FF;color:#FFFFFF;font-style:italic\">&lt;</span>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.text);
    MarkupOptions options = Options(c.format);
    options.highlight = true;
    options.decorations = c.decorations;
    const GeneratedMarkup generated = GenerateMarkup(c.text, options);
    EXPECT_EQ(generated.markup, c.markup) << c.format;
    EXPECT_EQ(generated.letters[0].textColor, std::optional<TColor>(0x000000));
    EXPECT_EQ(generated.letters[1].textColor, std::optional<TColor>(0xFFFFFF));
  }
  // A plain letter shows the terminal's own background, the decorations on.
  MarkupOptions options = Options("ansi");
  options.highlight = true;
  options.skipSpaces = true;
  options.decorations = {Decoration::Underline};
  EXPECT_EQ(GenerateMarkup("a b", options).markup, "\x1b[4;48;2;255;0;0ma\x1b[4;49m \x1b[4;48;2;0;0;255mb\x1b[0m");
}

}  // namespace
}  // namespace tintwright
