#include <string>
#include <string_view>
#include <vector>

#include "markup/core/Names.h"
#include "markup/settings/Values.h"

namespace tintwright {

namespace {

// Where the text goes, in its reader's words, and what that place needs: a format, a server
// MOTD, a TAB animation (a name, moving left), or a format of one's own.
struct DestinationRow {
  std::string_view name;
  std::string_view format;
  std::string_view help;
  bool motd = false;
  bool tab = false;
  bool custom = false;
};

constexpr DestinationRow kDestinations[] = {
    {"Web page (font tags)", "font", "HTML that any page, mail or old forum shows: one <font> tag a letter"},
    {"Web page (CSS spans)", "span", "HTML for a page of today: one <span> with a style a letter"},
    {"Forum post (BBCode)", "bbcode", "[color] tags, for forums that take BBCode"},
    {"Terminal", "ansi", "24-bit colour codes for a terminal, a shell script or a prompt"},
    {"Minecraft chat (EssentialsX, CMI, plugins with &#)", "mc-hex",
     "&#rrggbb codes, for EssentialsX, CMI and most Spigot plugins' chat and configs"},
    {"Minecraft (Paper, MiniMessage)", "minimessage",
     "<#rrggbb> tags, for Paper's and Velocity's chat and the plugins that read MiniMessage"},
    {"Minecraft server list (MOTD)", "mc-section",
     "the two lines of server.properties's motd=, as the server list shows them", true},
    {"Minecraft /tellraw", "mc-json", "JSON text, for vanilla /tellraw and command blocks"},
    {"TAB animation", "mc-hex", "an entry of the TAB plugin's animations.yml, its colours moving", false, true},
    {"Minecraft before 1.16", "mc-legacy", "&0 to &f, the nearest of the game's 16 colours, for servers before 1.16"},
    {"Bedrock", "mc-bedrock", "\u00a7 codes, the nearest of Bedrock's colours, for Bedrock and Geyser"},
    {"Discord message", "discord", "a code block of the eight colours Discord shows"},
    {"Your own format", "", "your own text for each letter, with its colour filled in", false, false, true},
};

// The name a TAB animation takes where none is given yet.
constexpr std::string_view kTabName = "gradient";

void MarkGiven(Settings& s, Setting setting) { s.given.set(static_cast<std::size_t>(setting)); }

}  // namespace

std::vector<Choice> DestinationChoices() {
  std::vector<Choice> choices;
  for (const DestinationRow& row : kDestinations) choices.push_back({row.name, row.help});
  return choices;
}

bool IsOwnFormatDestination(std::string_view name) {
  for (const DestinationRow& row : kDestinations) {
    if (row.custom && IsNamed(name, row.name)) return true;
  }
  return false;
}

bool ApplyDestination(Settings& s, std::string_view name) {
  for (const DestinationRow& row : kDestinations) {
    if (!IsNamed(name, row.name)) continue;
    if (!row.custom) {
      s.format = *OutputFormatNamed(row.format);
      MarkGiven(s, Setting::Format);
    }
    // Leaving a TAB animation leaves its motion and its placeholders too.
    if (!row.tab && !s.yamlName.empty()) {
      s.motion = Motion::None;
      s.placeholders = false;
    }
    if (row.tab) {
      if (s.yamlName.empty()) s.yamlName = kTabName;
      s.motion = Motion::Left;
      // TAB fills in its %placeholders%, which must stay whole, as --yaml keeps them.
      s.placeholders = true;
      MarkGiven(s, Setting::Placeholders);
    } else {
      s.yamlName.clear();
    }
    s.motd = row.motd;
    for (const Setting setting : {Setting::Motd, Setting::Yaml, Setting::Animate}) MarkGiven(s, setting);
    return true;
  }
  return false;
}

std::string DestinationOf(const Settings& s) {
  for (const DestinationRow& row : kDestinations) {
    if (row.custom ? s.custom.has_value()
                   : !s.custom && s.format.name == row.format && s.motd == row.motd && s.yamlName.empty() != row.tab)
      return std::string(row.name);
  }
  return "Other (" + std::string(s.format.name) + ")";
}

}  // namespace tintwright
