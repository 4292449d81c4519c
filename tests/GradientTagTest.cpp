// The gradient tag: one tag a line, and its shown colours against MiniMessage's rule written
// here in single precision.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "markup/core/Letters.h"
#include "markup/line/GenerateMarkup.h"
#include "tests/ShapesSupport.h"

namespace tintwright {
namespace {

// MiniMessage's rule written here in float, as its own: n code points, N stops.
std::vector<TColor> TagModel(const std::vector<TColor>& stops, std::string_view text) {
  // The position of each letter's first code point. The rule counts code points but a letter is
  // shown in one colour, that of its first.
  std::vector<std::size_t> firsts;
  std::size_t n = 0;
  for (const std::string_view letter : SplitLetters(text)) {
    firsts.push_back(n);
    n += static_cast<std::size_t>(
        std::count_if(letter.begin(), letter.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  }
  // Stops advanced per code point. A single code point would divide by zero, so it stays on the
  // first stop.
  const double m = n == 1 ? 0 : double(stops.size() - 1) / double(n - 1);
  std::vector<TColor> colours;
  for (const std::size_t i : firsts) {
    const double x = double(i) * m;
    // The modulo keeps the index in range should rounding lift x just above the last stop, where
    // ceil would give stops.size().
    const TColor a = stops[static_cast<std::size_t>(std::floor(x)) % stops.size()];
    const TColor b = stops[static_cast<std::size_t>(std::ceil(x)) % stops.size()];
    const float t = float(x) - float(std::floor(x));
    TColor colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int from = static_cast<int>(a >> shift & 0xFF), to = static_cast<int>(b >> shift & 0xFF);
      // Product and sum are stored separately to round each to single precision. From 255 to 0 at
      // t = 0.5 the sum is 127.5, and adding 0.5 before the floor gives 128.
      const float product = t * float(to - from);
      const float sum = float(from) + product;
      colour |= static_cast<TColor>(std::floor(double(sum) + 0.5)) << shift;
    }
    colours.push_back(colour);
  }
  return colours;
}

TEST(GradientTag, OneTagALineAndTheReadersColours) {
  MarkupOptions options = Options("minimessage-gradient");
  options.decorations = {Decoration::Bold, Decoration::Obfuscated};
  const GeneratedMarkup generated = GenerateMarkup("a<\\c", options);
  EXPECT_EQ(generated.markup, "<bold><obfuscated><gradient:#ff0000:#0000ff>a\\<\\\\c</gradient>");
  EXPECT_EQ(GenerateMarkup("", options).markup, "");
  // Three code points, red to blue: the middle one halfway, 127.5 rounded up.
  EXPECT_EQ(GenerateMarkup("abc", options).letters[1].previewColor, PreviewColor({128, 0, 128}));
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937 random(8);
  static constexpr std::string_view kLetters[] = {"a", " ", "e\u0301", "\U0001F44D\U0001F3FD", "\u65e5", "<"};
  for (int round = 0; round < 300; ++round) {
    std::vector<TColor> stops;
    // Between 2 and 8 stops, and below up to 119 letters, so empty texts and texts with fewer
    // letters than stops can occur.
    for (std::size_t j = 2 + random() % 7; j > 0; --j) stops.push_back(random() & 0xFFFFFF);
    std::string text;
    for (std::size_t i = random() % 120; i > 0; --i) text += kLetters[random() % std::size(kLetters)];
    options.gradient = GradientThrough(stops);
    std::vector<TColor> shown;
    for (const LetterPaint& paint : GenerateMarkup(text, options).letters) shown.push_back(paint.previewColor);
    // Exact equality with no tolerance, so the model must round at the same steps as the code
    // under test.
    ASSERT_EQ(shown, TagModel(stops, text)) << text;
  }
}

}  // namespace
}  // namespace tintwright
