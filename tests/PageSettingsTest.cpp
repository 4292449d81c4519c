// The page's settings: a setting that can do nothing beside the others idle on the page,
// refused in an address.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "markup/line/GenerateMarkup.h"
#include "markup/settings/Settings.h"

namespace tintwright {
namespace {

// On the page a setting that can do nothing beside the others is idle, not refused: a shift
// without a fold, a highlight or a recolour a format cannot do, every shape beside a format
// that leaves the colours to its reader; an address, like the tool, refuses them.
TEST(PageSettings, IdleWhereTheyCanDoNothing) {
  const auto read = [](SettingValues values, Reading reading) { return ReadPageSettings(values, reading); };
  const auto idle = [](const PageSettings& page, Setting setting) {
    return std::find(page.idle.begin(), page.idle.end(), setting) != page.idle.end();
  };
  const PageSettings shifted = read({{Setting::Text, "ab"},
                                     {Setting::Shift, "3"},
                                     {Setting::Repeat, ""},
                                     {Setting::Highlight, "1"},
                                     {Setting::Recolour, "1"},
                                     {Setting::Format, "json"}},
                                    Reading::Controls);
  EXPECT_FALSE(shifted.error);
  EXPECT_TRUE(idle(shifted, Setting::Shift) && idle(shifted, Setting::Highlight) && idle(shifted, Setting::Recolour));
  EXPECT_EQ(shifted.settings.shift, 0);
  EXPECT_FALSE(shifted.settings.highlight || shifted.settings.recolour);
  const SettingValues tagged = {{Setting::Text, "ab"},
                                {Setting::Colours, "red,blue 40%"},
                                {Setting::Space, "oklch"},
                                {Setting::Group, "3"},
                                {Setting::Format, "minimessage-gradient"}};
  const PageSettings controls = read(tagged, Reading::Controls);
  EXPECT_FALSE(controls.error);
  EXPECT_TRUE(idle(controls, Setting::Space) && idle(controls, Setting::Group) && idle(controls, Setting::Hue));
  // The stops' positions are undone, and the stops say why.
  EXPECT_TRUE(idle(controls, Setting::Colours));
  EXPECT_EQ(GenerateMarkup("ab", MarkupOptionsOf(controls.settings)).markup, "<gradient:#ff0000:#0000ff>ab</gradient>");
  const PageSettings address = read(tagged, Reading::Address);
  ASSERT_TRUE(address.error);
  EXPECT_EQ(address.error->setting, Setting::Colours);
}

// The value the page shows for setting, after values are read as its controls give them.
std::string ShownValue(const PageSettings& page, Setting setting) {
  const auto at =
      std::find_if(page.shown.begin(), page.shown.end(), [setting](const auto& e) { return e.first == setting; });
  return at == page.shown.end() ? "(not shown)" : at->second;
}

// Each place the text goes sets the format and what that place needs, as the tool would be
// told, and the controls it sets read back as that place. Chosen over a TAB animation or a
// format of one's own, it leaves them.
TEST(PageSettings, DestinationsSetTheirFormatAndNeeds) {
  struct Case {
    std::string_view destination;
    std::string_view formatShown;
    std::string_view command;
  };
  const Case cases[] = {
      {"Web page (font tags)", "font", "tintwright-markup -- ab"},
      {"Web page (CSS spans)", "span", "tintwright-markup --format span -- ab"},
      {"Forum post (BBCode)", "bbcode", "tintwright-markup --format bbcode -- ab"},
      {"Terminal", "ansi", "tintwright-markup --format ansi -- ab"},
      {"Minecraft chat (EssentialsX, CMI, plugins with &#)", "mc-hex", "tintwright-markup --format mc-hex -- ab"},
      {"Minecraft (Paper, MiniMessage)", "minimessage", "tintwright-markup --format minimessage -- ab"},
      {"Minecraft server list (MOTD)", "mc-section", "tintwright-markup --format mc-section --motd -- ab"},
      {"Minecraft /tellraw", "mc-json", "tintwright-markup --format mc-json -- ab"},
      {"TAB animation", "mc-hex",
       "tintwright-markup --format mc-hex --placeholders --animate left --yaml gradient -- ab"},
      {"Minecraft before 1.16", "mc-legacy", "tintwright-markup --format mc-legacy -- ab"},
      {"Bedrock", "mc-bedrock", "tintwright-markup --format mc-bedrock -- ab"},
      {"Discord message", "discord", "tintwright-markup --format discord -- ab"},
      {"Your own format", "custom", "tintwright-markup --custom '' -- ab"},
  };
  const SettingValues befores[] = {
      {{Setting::Text, "ab"}},
      {{Setting::Text, "ab"}, {Setting::Format, "mc-hex"}, {Setting::Animate, "left"}, {Setting::Yaml, "gradient"}},
      {{Setting::Text, "ab"}, {Setting::Format, "custom"}, {Setting::Custom, ""}},
      {{Setting::Text, "ab"}, {Setting::Format, "mc-section"}, {Setting::Motd, "1"}},
  };
  for (const Case& c : cases) {
    for (const SettingValues& before : befores) {
      SettingValues values = before;
      values.emplace_back(Setting::Destination, std::string(c.destination));
      const PageSettings chosen = ReadPageSettings(values);
      SCOPED_TRACE(std::string(c.destination) + " after " + before.back().second);
      ASSERT_FALSE(chosen.error) << chosen.error->message;
      EXPECT_EQ(CommandOf(chosen.settings), c.command);
      EXPECT_EQ(ShownValue(chosen, Setting::Destination), c.destination);
      // The controls as the page then holds them, without the choice, read back as the place.
      SettingValues held = before;
      for (const auto& [setting, value] : chosen.shown) {
        if (setting != Setting::Destination) held.emplace_back(setting, value);
      }
      const PageSettings reread = ReadPageSettings(held);
      EXPECT_EQ(ShownValue(reread, Setting::Destination), c.destination);
      EXPECT_EQ(CommandOf(reread.settings), c.command);
      const bool custom = reread.settings.custom.has_value();
      EXPECT_EQ(custom ? "custom" : std::string(reread.settings.format.name), c.formatShown);
    }
  }
}

// A format and settings no place is named for show as another place, by the format's name.
TEST(PageSettings, OtherDestinationsByTheirFormat) {
  const struct {
    SettingValues values;
    std::string_view shown;
  } cases[] = {
      {{{Setting::Text, "ab"}, {Setting::Format, "mc-x"}}, "Other (mc-x)"},
      {{{Setting::Text, "ab"}, {Setting::Format, "font"}, {Setting::Motd, "1"}}, "Other (font)"},
      {{{Setting::Text, "ab"}, {Setting::Format, "mc-x"}, {Setting::Yaml, "wave"}}, "Other (mc-x)"},
      {{{Setting::Text, "ab"}, {Setting::Format, "mc-hex"}, {Setting::Animate, "left"}},
       "Minecraft chat (EssentialsX, CMI, plugins with &#)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownValue(ReadPageSettings(c.values), Setting::Destination), c.shown);
}

}  // namespace
}  // namespace tintwright
