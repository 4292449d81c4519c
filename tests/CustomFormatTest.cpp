/*
 * Feeds format texts to ParseCustomFormat and, where one parses, passes the result through
 * MarkupOptions to GenerateMarkup. A single table holds both good and bad formats: a row with an
 * empty error must parse and write its markup, and a row with an error must yield no format.
 */
#include <gtest/gtest.h>

#include <string>

#include "markup/line/CustomFormat.h"
#include "markup/line/GenerateMarkup.h"

namespace tintwright {
namespace {

// The tail shared by the unknown placeholder errors, compared whole, so a new placeholder in the
// parser has to be listed here too.
const std::string kKnown =
    "the placeholders are {letter}, {RRGGBB}, {rrggbb}, {r}, {g}, {b}, and {{ and }} write a brace";

// A custom format's text, written for "ab" from #FF0000 to #0000FF, or the error it gives.
TEST(CustomFormat, FillsEachLettersPlaceholders) {
  const struct {
    std::string text;
    std::string markup;
    std::string error;
  } cases[] = {
      {"[c/{rrggbb}:{letter}]", "[c/ff0000:a][c/0000ff:b]", ""},
      {"{r},{g},{b}={RRGGBB} ", "255,0,0=FF0000 0,0,255=0000FF ", ""},
      {"{{{letter}}}", "{a}{b}", ""},
      {"}}{{", "}{}{", ""},
      {"{letter}{letter}|", "aa|bb|", ""},  // the letter in two places
      {"#", "##", ""},                      // and in none
      {"", "", ""},
      {std::string(256, '.'), std::string(512, '.'), ""},
      {std::string(257, '.'), "", "a custom format takes at most 256 bytes, not 257"},
      {"{x}", "", "unknown placeholder '{x}' in the custom format; " + kKnown},
      {"{Letter}", "", "unknown placeholder '{Letter}' in the custom format; " + kKnown},
      {"{}", "", "unknown placeholder '{}' in the custom format; " + kKnown},
      {"{\x1b[31m}", "", "unknown placeholder $'{\\033[31m}' in the custom format; " + kKnown},
      {"{{letter}", "", "a lone '}' in the custom format; }} writes a brace"},
      {"<{letter", "", "'{letter' in the custom format is not closed; {{ writes a brace"},
  };
  for (const auto& c : cases) {
    const ParsedCustomFormat parsed = ParseCustomFormat(c.text);
    EXPECT_EQ(parsed.error, c.error) << c.text;
    // Error and format exclude each other, so "" is a valid format that writes nothing, not a
    // failure.
    EXPECT_EQ(parsed.format.has_value(), c.error.empty()) << c.text;
    if (!parsed.format) continue;
    MarkupOptions options;
    options.custom = parsed.format;
    EXPECT_EQ(GenerateMarkup("ab", options).markup, c.markup) << c.text;
    // Text around the placeholders is written once per letter, so no letters means no output, even
    // for "#".
    EXPECT_EQ(GenerateMarkup("", options).markup, "") << c.text;
  }
}

}  // namespace
}  // namespace tintwright
