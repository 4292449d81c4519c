// Colours written as CSS's functions, against values worked out by hand for rgb() and hsl()
// and taken from colorjs.io for oklab() and oklch() (none of them within 0.05 of a half), and
// their refusals word for word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/colour/WebColour.h"

namespace tintwright {
namespace {

struct FormCase {
  const char* text;
  const char* hex;  // RRGGBB
};

TEST(ColourFunctions, ReadsEachForm) {
  const std::vector<FormCase> cases{
      // Spaces or commas, numbers or percentages, any case, rgba as rgb.
      {"rgb(255 0 0)", "FF0000"},
      {"rgb(255, 0, 0)", "FF0000"},
      {"rgb(100% 0% 0%)", "FF0000"},
      {"rgb(0%,50%,100%)", "0080FF"},
      {"RGB(1 2 3)", "010203"},
      {"Rgba(1 , 2 ,3)", "010203"},
      {"rgb(\t1\t2  3 )", "010203"},
      {"  rgb( 1 2 3 )\t", "010203"},
      {"rgb(50% 128 0)", "808000"},  // without commas numbers and percentages mix
      {"rgb(.5 +1 -0)", "010100"},
      // Halves go up: 10% of 255 is 25.5, 30% 76.5, 50% 127.5.
      {"rgb(10% 30% 50%)", "1A4D80"},
      {"rgb(127.5 127.49 0.5)", "807F01"},
      // Out of range: clipped.
      {"rgb(300 -5 256)", "FF00FF"},
      {"rgb(150% -10% 50%)", "FF0080"},
      {"rgb(99999999999999999999 0.000000000000000000001 0)", "FF0000"},
      // An opaque alpha is taken, in every way of writing it.
      {"rgb(1 2 3 / 1)", "010203"},
      {"rgb(1 2 3/100%)", "010203"},
      {"rgba(1, 2, 3, 2)", "010203"},
      {"hsla(0, 100%, 50%, 1.0)", "FF0000"},
      {"oklch(1 0 0 / 1)", "FFFFFF"},
      // hsl(): degrees with or without the unit, S and L as numbers without commas.
      {"hsl(0 100% 50%)", "FF0000"},
      {"hsl(120, 100%, 50%)", "00FF00"},
      {"HSLA(240deg 100% 50%)", "0000FF"},
      {"hsl(120DEG 100 25)", "008000"},  // 127.5 up
      {"hsl(0 100% 25%)", "800000"},
      // The hue wraps.
      {"hsl(360 100% 50%)", "FF0000"},
      {"hsl(-120 100% 50%)", "0000FF"},
      {"hsl(480deg, 100%, 50%)", "00FF00"},
      // S below 0% counts as 0%; L past its ends, clipped, is white or black.
      {"hsl(0 -50% 50%)", "808080"},
      {"hsl(0 100% 150%)", "FFFFFF"},
      {"hsl(0 100% -10%)", "000000"},
      // oklch() and oklab(): CSS's red, just outside sRGB, clipped; L and C as numbers or
      // percentages (C's 100% is 0.4), L clamped to 0-1 and C to 0 and up.
      {"oklch(62.8% 0.2577 29.23)", "FF0000"},
      {"OKLCH(45% 37.5% 250deg)", "0056A4"},
      {"oklch(0.7 0.1 30)", "D58679"},
      {"oklch(0.7 0.1 390)", "D58679"},
      {"oklch(70% 25% -330)", "D58679"},
      {"oklch(150% 0.1 0)", "FFE3FC"},
      {"oklch(0.5 -0.1 0)", "636363"},
      {"oklab(50% 0 0)", "636363"},
      {"oklab(0.5 100% -100%)", "CD00FF"},
      {"OkLab(0.5 0.1 0.1)", "A14203"},
      {"oklab(0.9 -0.05 50%)", "F6E300"},
      {"oklab(-1 0 0)", "000000"},
      {"oklab(2 0 0)", "FFFFFF"},
  };
  for (const FormCase& c : cases) {
    const std::optional<TColor> colour = ParseColour(c.text);
    EXPECT_TRUE(colour) << c.text << ": " << NotAColourMessage(c.text);
    if (!colour) continue;
    EXPECT_EQ(HexOf(*colour), c.hex) << c.text;
  }
}

TEST(ColourFunctions, SaysWhatIsTaken) {
  const std::string rgb =
      " is not a colour: give rgb(R G B) or rgb(R, G, B), with numbers from 0 to 255 or percentages";
  const std::string hsl = " is not a colour: give hsl(H S L) or hsl(H, S%, L%), with H in degrees";
  const std::string oklab = " is not a colour: give oklab(L A B), with L from 0 to 1 or a percentage";
  const std::string oklch = " is not a colour: give oklch(L C H), with L from 0 to 1 or a percentage and H in degrees";
  const std::string unknown =
      " is not a colour: give #RRGGBB, RRGGBB, #RGB, a colour name, or rgb(), hsl(), oklab() or oklch() as CSS "
      "writes them";
  const std::string transparent =
      " is partly transparent, which markup cannot show: leave the alpha out, or give 1 or 100%";
  const std::vector<std::pair<const char*, std::string>> cases{
      {"rgb(1,2)", "'rgb(1,2)'" + rgb},
      {"rgb(1 2 3 4)", "'rgb(1 2 3 4)'" + rgb},
      {"rgb(1, 2 3)", "'rgb(1, 2 3)'" + rgb},
      {"rgb(1, 2%, 3)", "'rgb(1, 2%, 3)'" + rgb},  // with commas, all of one kind
      {"rgb(1,2,3,)", "'rgb(1,2,3,)'" + rgb},
      {"rgb(1 2 3 /)", "'rgb(1 2 3 /)'" + rgb},
      {"rgb(1 2 / 3)", "'rgb(1 2 / 3)'" + rgb},
      {"rgb(1 2 3 / 1 / 1)", "'rgb(1 2 3 / 1 / 1)'" + rgb},
      {"rgb(none 0 0)", "'rgb(none 0 0)'" + rgb},
      {"rgb(1e2 0 0)", "'rgb(1e2 0 0)'" + rgb},
      {"rgb(1. 0 0)", "'rgb(1. 0 0)'" + rgb},
      {"rgb(. 0 0)", "'rgb(. 0 0)'" + rgb},
      {"rgb(1.2.3 0 0)", "'rgb(1.2.3 0 0)'" + rgb},
      {"rgb(10deg 0 0)", "'rgb(10deg 0 0)'" + rgb},
      {"rgb(1 2 3) x", "'rgb(1 2 3) x'" + rgb},
      {"rgb(1 (2) 3)", "'rgb(1 (2) 3)'" + rgb},
      {"rgb(1 2 3))", "'rgb(1 2 3))'" + rgb},
      {"rgba()", "'rgba()'" + rgb},
      {"hsl(0, 100, 50)", "'hsl(0, 100, 50)'" + hsl},  // with commas, S and L are percentages
      {"hsl(0% 100% 50%)", "'hsl(0% 100% 50%)'" + hsl},
      {"hsl(0.5turn 100% 50%)", "'hsl(0.5turn 100% 50%)'" + hsl},
      {"oklab(0.5, 0.1, 0.1)", "'oklab(0.5, 0.1, 0.1)'" + oklab},  // no commas in the new functions
      {"oklab(0.5 0.1deg 0.1)", "'oklab(0.5 0.1deg 0.1)'" + oklab},
      {"oklch(0.5 0.1 10%)", "'oklch(0.5 0.1 10%)'" + oklch},
      {"rgb(1 2 3 / 0.5)", "'rgb(1 2 3 / 0.5)'" + transparent},
      {"rgba(1, 2, 3, 99%)", "'rgba(1, 2, 3, 99%)'" + transparent},
      {"hsl(0 0% 0% / -1)", "'hsl(0 0% 0% / -1)'" + transparent},
      {"rgb(1, 2, blue",
       "'rgb(1, 2, blue' has no closing parenthesis: give rgb(R G B) or rgb(R, G, B), with numbers "
       "from 0 to 255 or percentages"},
      {"OKLCH(50%",
       "'OKLCH(50%' has no closing parenthesis: give oklch(L C H), with L from 0 to 1 or a percentage and "
       "H in degrees"},
      {"rgb (1 2 3)", "'rgb (1 2 3)'" + unknown},  // CSS has no space before the parenthesis
      {"lab(50% 0 0)", "'lab(50% 0 0)'" + unknown},
      {"(1 2 3)", "'(1 2 3)'" + unknown},
      {"red)", "'red)'" + unknown},
      {"rgb(1\n2 3)", "$'rgb(1\\n2 3)'" + rgb},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(ParseColour(text), std::nullopt) << text;
    EXPECT_EQ(NotAColourMessage(text), message) << text;
  }
}

}  // namespace
}  // namespace tintwright
