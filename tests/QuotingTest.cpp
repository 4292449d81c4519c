#include <gtest/gtest.h>

#include <string>

#include "markup/core/Quoting.h"

namespace tintwright {
namespace {

// Each text quoted so that a shell reads back exactly its bytes and a terminal acts on none.
TEST(Quoted, EscapesWhatATerminalWouldActOn) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "''"},
      {"#GG0000", "'#GG0000'"},
      {"\u00e9 \\ $x", "'\u00e9 \\ $x'"},
      {"\x1b[31mX", "$'\\033[31mX'"},
      {"a\nb\tc\rd\x07", "$'a\\nb\\tc\\rd\\a'"},
      {"it's", "$'it\\'s'"},
      {"\\\x01", "$'\\\\\\001'"},
      {"\x7f\u009b\u00a0", "$'\\177\\302\\233\u00a0'"},  // DEL and a C1 control; no-break space kept
      {"\xff\xc3", "$'\\377\\303'"},                     // bytes that are not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace tintwright
