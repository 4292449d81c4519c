#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "markup/line/OutputFormat.h"
#include "markup/settings/Rules.h"
#include "markup/settings/Settings.h"

namespace tintwright {
namespace {

bool Holds(const std::vector<std::pair<Setting, std::string_view>>& example, Setting setting) {
  return std::any_of(example.begin(), example.end(), [setting](const auto& entry) { return entry.first == setting; });
}

// A page's sentence begins with a capital letter, and names each control by its label in
// quotation marks, never as words of the sentence ("Shift each line by moves...").
void ExpectReadsAsEnglish(const std::string& sentence) {
  ASSERT_FALSE(sentence.empty());
  EXPECT_TRUE(sentence.starts_with("\u201c") || (sentence[0] >= 'A' && sentence[0] <= 'Z')) << sentence;
  for (const SettingInfo& info : SettingCatalogue()) {
    if (info.label.empty()) continue;
    for (std::size_t at = sentence.find(info.label); at != std::string::npos; at = sentence.find(info.label, at + 1)) {
      EXPECT_TRUE(at >= 3 && sentence.compare(at - 3, 3, "\u201c") == 0) << info.label << ": " << sentence;
    }
  }
}

// Each rule's example breaks it before any other, on the tool's command line in the tool's
// words and, where the page's controls can hold it, in the address in the page's.
TEST(Rules, EachExampleBreaksItsRuleFirstOnTheToolAndOnThePage) {
  std::size_t onThePage = 0;
  for (const Rule& rule : SettingRules()) {
    if (rule.example.empty()) continue;
    Settings settings;
    SettingValues values;
    std::string given;
    for (const auto& [setting, value] : rule.example) {
      given += " " + std::string(InfoOf(setting).name) + "=" + std::string(value);
      ASSERT_FALSE(ApplySetting(settings, setting, value)) << given;
      values.emplace_back(setting,
                          InfoOf(setting).kind == SettingKind::Flag && value.empty() ? "1" : std::string(value));
    }
    SCOPED_TRACE(given);
    const std::optional<SettingError> tool = CheckSettings(settings);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->setting, rule.at);
    EXPECT_EQ(tool->message, rule.says(settings, Words(Wording::Tool)));

    // The page reads a custom format only as its format menu's choice, and never beside another.
    const bool kept = std::all_of(rule.example.begin(), rule.example.end(),
                                  [](const auto& entry) { return !InfoOf(entry.first).key.empty(); });
    if (rule.keeper != RuleKeeper::Both || !kept ||
        (Holds(rule.example, Setting::Custom) && Holds(rule.example, Setting::Format))) {
      continue;
    }
    if (Holds(rule.example, Setting::Custom)) values.emplace_back(Setting::Format, std::string(kCustomFormatChoice));
    const PageSettings page = ReadPageSettings(values, Reading::Address);
    ASSERT_TRUE(page.error);
    EXPECT_EQ(page.error->setting, rule.at);
    EXPECT_EQ(page.error->message.find("--"), std::string::npos) << page.error->message;
    EXPECT_EQ(page.error->message, Words(Wording::Page).Sentence(rule.says(page.settings, Words(Wording::Page))));
    ExpectReadsAsEnglish(page.error->message);
    ++onThePage;
  }
  EXPECT_GE(onThePage, 10u);
}

// A value refused names its setting as the tool's option, or as the page's control.
TEST(Rules, RefusedValuesNameTheSettingInEachSurfacesWords) {
  struct Row {
    Setting setting;
    std::string_view value, tool, page;
  };
  const Row rows[] = {
      {Setting::Repeat, "1", "invalid repeat length '1': give a whole number from 2 to 100000",
       "\u201cRepeat every\u201d takes a whole number from 2 to 100000, not '1'"},
      {Setting::Highlight, "2", "invalid value '2' for '--highlight': give 1 for on or 0 for off",
       "\u201cHighlight\u201d takes 1 for on or 0 for off, not '2'"},
      {Setting::Space, "cmyk", "invalid argument 'cmyk' for '--space'",
       "\u201cColour space\u201d has no 'cmyk'; its spaces are"},
      {Setting::Colours, "red", "--colours needs two or more colours", "\u201cColours\u201d needs two or more colours"},
      {Setting::Background, "nope", "unknown colour name 'nope'",
       "\u201cPreview background\u201d: unknown colour name 'nope'"},
      {Setting::Text, "a\nb", "TEXT may not hold a line break", "The text box holds one line"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    for (const auto& [wording, starts] : {std::pair{Wording::Tool, row.tool}, {Wording::Page, row.page}}) {
      Settings settings;
      const std::optional<SettingError> error = ApplySetting(settings, row.setting, row.value, wording);
      ASSERT_TRUE(error);
      EXPECT_TRUE(error->message.starts_with(starts)) << error->message;
      if (wording == Wording::Page) {
        EXPECT_EQ(error->message.find("--"), std::string::npos) << error->message;
      }
    }
  }
}

// A greyed control says why, in the page's words: Hue in a space without a hue names the
// colour space's control.
TEST(Rules, GreyedControlsSayWhyInThePagesWords) {
  const SettingValues rows[] = {
      {},
      {{Setting::Space, "srgb"}, {Setting::Hue, "longer"}},
      {{Setting::Format, "minimessage-gradient"}, {Setting::Space, "oklch"}, {Setting::Repeat, "4"}},
      {{Setting::Format, "custom"}, {Setting::Custom, "{letter}"}},
      {{Setting::Format, "discord"}, {Setting::Yaml, "wave"}},
  };
  for (const SettingValues& values : rows) {
    const PageSettings page = ReadPageSettings(values);
    ASSERT_EQ(page.why.size(), page.idle.size());
    for (std::size_t i = 0; i < page.idle.size(); ++i) {
      SCOPED_TRACE(InfoOf(page.idle[i]).name);
      EXPECT_FALSE(page.why[i].empty());
      EXPECT_EQ(page.why[i].find("--"), std::string::npos) << page.why[i];
      ExpectReadsAsEnglish(page.why[i]);
    }
  }
  const PageSettings srgb = ReadPageSettings({{Setting::Space, "srgb"}});
  const auto hue = std::find(srgb.idle.begin(), srgb.idle.end(), Setting::Hue);
  ASSERT_NE(hue, srgb.idle.end());
  EXPECT_EQ(srgb.why[static_cast<std::size_t>(hue - srgb.idle.begin())],
            "\u201cHue\u201d turns a hue, and the srgb space has none; it needs \u201cColour space\u201d oklch or hsl");
}

// The guide names its formats and options by their names: each must be one the tool takes, so
// that a format or an option renamed cannot leave the guide pointing at nothing.
TEST(Rules, TheGuideNamesFormatsAndOptionsThatExist) {
  for (const GuideLine& line : FormatGuide(Wording::Tool)) {
    SCOPED_TRACE(line.where);
    std::istringstream words(line.use);
    std::string word, previous;
    bool named = false;
    for (; words >> word; previous = word) {
      if (word.back() == ',') word.pop_back();
      if (previous == "--format" || previous == "or") {
        EXPECT_TRUE(OutputFormatNamed(word).has_value()) << word;
        named = true;
      } else if (word.starts_with("--")) {
        EXPECT_NE(SettingNamed(word.substr(2)), nullptr) << word;
        named = true;
      }
    }
    EXPECT_TRUE(named) << line.use;
  }
}

}  // namespace
}  // namespace tintwright
