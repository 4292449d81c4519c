// The page's settings: a setting that can do nothing beside the others idle on the page,
// refused in an address.

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace tintwright
