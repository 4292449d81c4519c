// The page's modules name no setting of their own: each setting the page shows has its name,
// address key and list of names (the decorations) written once, in the engine's catalogue,
// which the page reads. A string literal in a module under web/ that is such a name or key is
// reported with its place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "markup/settings/Settings.h"

namespace {

using namespace tintwright;

std::set<std::string> CatalogueWords() {
  std::set<std::string> words;
  for (const SettingInfo& info : SettingCatalogue()) {
    const bool onThePage = !info.key.empty() || !info.label.empty() || info.kind == SettingKind::Names;
    if (!onThePage) continue;
    for (const std::string_view word : {info.name, info.spelling, info.key}) {
      if (!word.empty()) words.emplace(word);
    }
    if (info.kind != SettingKind::Names) continue;
    for (const Choice& choice : info.choices()) words.emplace(choice.name);
  }
  words.emplace(kCustomFormatChoice);
  return words;
}

// A line's string literals: '...', "..." and `...` without a ${} in it.
std::vector<std::string> Literals(const std::string& line) {
  static const std::regex literal(R"re('((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)"|`((?:[^`\\$]|\\.)*)`)re");
  std::vector<std::string> found;
  for (auto match = std::sregex_iterator(line.begin(), line.end(), literal); match != std::sregex_iterator(); ++match) {
    for (int group = 1; group <= 3; ++group) {
      if ((*match)[group].matched) found.push_back((*match)[group].str());
    }
  }
  return found;
}

TEST(PageModules, NameNoSettingOfTheirOwn) {
  const std::set<std::string> words = CatalogueWords();
  std::size_t modules = 0;
  for (const auto& entry : std::filesystem::directory_iterator(WEB_SOURCE_DIR)) {
    if (entry.path().extension() != ".mjs") continue;
    ++modules;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::size_t comment = line.find("//");
      const std::string code =
          line.substr(0, comment != std::string::npos && line.find_first_not_of(' ') == comment ? 0 : line.size());
      for (const std::string& literal : Literals(code)) {
        EXPECT_FALSE(words.contains(literal))
            << entry.path().filename().string() << ":" << number << " names '" << literal << "' itself: " << line;
      }
    }
  }
  EXPECT_GT(modules, 5u);
}

// The check finds what it looks for.
TEST(PageModules, CheckFindsLiterals) {
  EXPECT_EQ(Literals("const Keys = { text: 't', format: \"f\" }, s = `hue`, t = `${a}`;"),
            (std::vector<std::string>{"t", "f", "hue"}));
}

}  // namespace
