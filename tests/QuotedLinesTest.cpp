// Lines quoted for YAML, JSON and properties files: each character that needs it written as its escape,
// and nothing else touched.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "markup/frames/QuotedLines.h"

namespace {

using tintwright::LineQuote;
using tintwright::QuotedLine;

struct Quoting {
  std::string text;
  std::string yaml;
  std::string json;
};

TEST(QuotedLines, EscapesWhatEachReaderNeeds) {
  const Quoting cases[] = {
      {"&#ff0000a: b", "\"&#ff0000a: b\"", "\"&#ff0000a: b\""},
      {"\"\\", "\"\\\"\\\\\"", "\"\\\"\\\\\""},
      {std::string("\0\a\b\t\n\v\f\r\x1b", 9), "\"\\0\\a\\b\\t\\n\\v\\f\\r\\e\"",
       "\"\\u0000\\u0007\\b\\t\\n\\u000B\\f\\r\\u001B\""},
      {"\x01\x1f\x7f", "\"\\x01\\x1F\\x7F\"", "\"\\u0001\\u001F\x7f\""},
      // YAML 1.1 reads these as line breaks or a byte-order mark; 1.2 cannot hold the C1
      // controls raw. JSON holds them all.
      {"\u0085\u0080\u009b\u2028\u2029\ufeff\uffff", "\"\\N\\x80\\x9B\\L\\P\\uFEFF\\uFFFF\"",
       "\"\u0085\u0080\u009b\u2028\u2029\ufeff\uffff\""},
      {"\u00a0\u00e9\u4e2d\U0001F44D", "\"\u00a0\u00e9\u4e2d\U0001F44D\"", "\"\u00a0\u00e9\u4e2d\U0001F44D\""},
      {"", "\"\"", "\"\""},
  };
  for (const Quoting& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(QuotedLine(c.text, LineQuote::Yaml), c.yaml);
    EXPECT_EQ(QuotedLine(c.text, LineQuote::Json), c.json);
  }
}

// A properties file is read as Latin-1, a backslash starting an escape, and a value's leading
// white space skipped; a key's ':' and '=', and a line's first '#' or '!', mean something too.
TEST(QuotedLines, PropertiesValues) {
  const std::pair<std::string, std::string> cases[] = {
      {"&#ff0000a", "&\\#ff0000a"},
      {"\\:=#!", "\\\\\\:\\=\\#\\!"},
      {" a b ", "\\ a b "},  // only the value's first space
      {"\u00a7la", "\\u00A7la"},
      {std::string("\0\t\n\r\x1b\x7f", 6), "\\u0000\\u0009\\u000A\\u000D\\u001B\\u007F"},
      {"\u0085\u00e9\u4e2d\uffff", "\\u0085\\u00E9\\u4E2D\\uFFFF"},
      // Past the Basic Multilingual Plane, two UTF-16 units: a surrogate pair.
      {"\U0001F600\U00010000\U0010FFFF", "\\uD83D\\uDE00\\uD800\\uDC00\\uDBFF\\uDFFF"},
      {"~\"'", "~\"'"},
      {"", ""},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(QuotedLine(text, LineQuote::Properties), value);
  }
  // A piece of a line past its start keeps its first space.
  std::string out(16, '\0');
  out.resize(static_cast<std::size_t>(tintwright::PutQuotedText(out.data(), " a", LineQuote::Properties) - out.data()));
  EXPECT_EQ(out, " a");
}

TEST(QuotedLines, TabAnimations) {
  EXPECT_EQ(tintwright::TabAnimationHead("on", 150), "\"on\":\n  change-interval: 150\n  texts:\n");
  for (const char* name : {"a", "tab-list_2", "123", "-"}) EXPECT_TRUE(tintwright::IsTabAnimationName(name)) << name;
  const std::string refused[] = {"", "a b", "a.b", "\u00e9", std::string(65, 'n')};
  for (const std::string& name : refused) {
    EXPECT_FALSE(tintwright::IsTabAnimationName(name)) << name;
  }
  EXPECT_TRUE(tintwright::IsTabAnimationName(std::string(64, 'n')));
}

}  // namespace
