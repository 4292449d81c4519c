// Lines quoted for YAML and JSON files: each character that needs it written as its escape,
// and nothing else touched.

#include <gtest/gtest.h>

#include <string>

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
