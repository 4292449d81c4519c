#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/settings/Rules.h"

namespace tintwright {

namespace {

// Where text goes, and the format and setting that write what it reads there. Formats and
// settings are named as the tool takes them: the guide names them in its reader's words.
struct GuideRow {
  std::string_view where;
  std::string_view format;              // the format, or empty where the setting writes its own
  std::optional<Setting> setting = {};  // a setting beside it
  std::string_view value = {};          // its value, if it takes one
  std::string_view instead = {};        // another format, for when
  std::string_view when = {};
};

const GuideRow kGuide[] = {
    {"Paper or Velocity chat and configs (MiniMessage)",
     "minimessage",
     {},
     {},
     "minimessage-gradient",
     "when the line is long"},
    {"EssentialsX, CMI and most Spigot plugins", "mc-hex"},
    {"Plugins that read &x codes", "mc-x"},
    {"server.properties MOTD", "mc-section", Setting::Motd},
    {"Vanilla /tellraw and command blocks", "mc-json"},
    {"TAB animations", {}, Setting::Yaml, "NAME"},
    {"Servers before 1.16", "mc-legacy"},
    {"Bedrock through Geyser", "mc-bedrock"},
};

}  // namespace

std::vector<GuideLine> FormatGuide(Wording wording) {
  const Words words(wording);
  std::vector<GuideLine> lines;
  for (const GuideRow& row : kGuide) {
    std::string use = row.format.empty() ? "" : words(Setting::Format, row.format);
    if (row.setting) {
      const std::string setting = words(*row.setting);
      const bool valued = !row.value.empty() && wording == Wording::Tool;
      use += (use.empty() ? "" : " ") + setting + (valued ? " " + std::string(row.value) : "");
    }
    if (!row.instead.empty()) use += ", or " + std::string(row.instead) + " " + std::string(row.when);
    lines.push_back({std::string(row.where), std::move(use)});
  }
  return lines;
}

}  // namespace tintwright
