#include <algorithm>
#include <iterator>
#include <utility>

#include "markup/core/Names.h"
#include "markup/core/Quoting.h"
#include "markup/line/TextLimits.h"
#include "markup/settings/Rules.h"
#include "markup/settings/Settings.h"
#include "markup/settings/Values.h"

namespace tintwright {

namespace {

// Puts a setting the page greys back at its default, as though never given.
void PutDefault(Settings& s, Setting setting) {
  const Settings fresh;
  switch (setting) {
    case Setting::Space:
      s.space = fresh.space;
      break;
    case Setting::Hue:
      s.hue = fresh.hue;
      break;
    case Setting::Width:
      s.width = fresh.width;
      break;
    case Setting::SkipSpaces:
      s.skipSpaces = fresh.skipSpaces;
      break;
    case Setting::Repeat:
      s.repeat = fresh.repeat;
      break;
    case Setting::Shift:
      s.shift = fresh.shift;
      break;
    case Setting::Group:
      s.group = fresh.group;
      break;
    case Setting::Highlight:
      s.highlight = fresh.highlight;
      break;
    case Setting::Recolour:
      s.recolour = fresh.recolour;
      break;
    case Setting::Animate:
      s.motion = fresh.motion;
      break;
    case Setting::Delay:
      s.delay = fresh.delay;
      break;
    case Setting::Yaml:
      s.yamlName = fresh.yamlName;
      break;
    case Setting::Motd:
      s.motd = fresh.motd;
      break;
    default:
      break;
  }
  s.given.reset(static_cast<std::size_t>(setting));
}

}  // namespace

PageSettings ReadPageSettings(const SettingValues& values, Reading reading) {
  PageSettings page;
  const auto valueOf = [&values](Setting setting) -> const std::string* {
    const std::string* found = nullptr;
    for (const auto& [s, value] : values) {
      if (s == setting) found = &value;
    }
    return found;
  };
  const std::string* format = valueOf(Setting::Format);
  // A place chosen says whether the format is one's own; else the format menu does.
  const std::string* destination = valueOf(Setting::Destination);
  const bool custom = destination != nullptr && !destination->empty()
                          ? IsOwnFormatDestination(*destination)
                          : format != nullptr && IsNamed(*format, kCustomFormatChoice);
  const std::string* lines = valueOf(Setting::Lines);
  const bool linesOn = lines != nullptr && *lines == "1";
  Settings& settings = page.settings;
  // The console reads a command line, and says what the tool would; the page says it in its
  // controls' words.
  const Words words(reading == Reading::Command ? Wording::Tool : Wording::Page);
  bool derivedGiven = false;
  // A value refused is the error; the others are still read, so that the controls show what
  // they can.
  std::optional<SettingError> refused;
  static const std::string kNone;
  for (const SettingInfo& info : SettingCatalogue()) {
    const std::string* value = valueOf(info.setting);
    // The custom format chosen without its text is one that writes nothing for each letter.
    if (value == nullptr && custom && info.setting == Setting::Custom) value = &kNone;
    // An empty count is one left unset.
    if (value == nullptr || ((IsDerived(info) || info.kind == SettingKind::Count) && value->empty())) continue;
    // A control's empty animation name is none; only a command line can give an empty one.
    if (info.setting == Setting::Yaml && value->empty() && reading != Reading::Command) continue;
    if (info.setting == Setting::Custom && !custom) {
      // Read as a command line would be, a custom format beside another is refused.
      if (reading == Reading::Command && !value->empty()) {
        const Rule& rule = RuleOf(Setting::Custom, Setting::Format);
        if (!refused) refused = SettingError{rule.at, rule.says(settings, words)};
      }
      continue;
    }
    // A place chosen over the format menu's custom choice sets the format itself.
    if (info.setting == Setting::Format && (custom || IsNamed(*value, kCustomFormatChoice))) continue;
    derivedGiven = derivedGiven || IsDerived(info);
    // With several lines the text holds its line breaks, as standard input would.
    if (info.setting == Setting::Text && linesOn) {
      settings.text = *value;
      settings.given.set(static_cast<std::size_t>(Setting::Text));
      continue;
    }
    if (auto error = ApplySetting(settings, info.setting, *value, words.wording()); error && !refused) {
      refused = std::move(error);
    }
  }
  // The page's box alone says whether placeholders are kept, beside a TAB animation too, where
  // the tool keeps them unless told not to.
  if (reading != Reading::Command) settings.given.set(static_cast<std::size_t>(Setting::Placeholders));
  const auto idle = [&page, &words](Setting setting, std::string why) {
    if (std::find(page.idle.begin(), page.idle.end(), setting) != page.idle.end()) return;
    page.idle.push_back(setting);
    page.why.push_back(words.Sentence(std::move(why)));
  };
  if (!custom) {
    idle(Setting::Custom, words(Setting::Custom) + " writes the letters only while " +
                              words(Setting::Format, kCustomFormatChoice) + " is chosen");
  }
  // Each rule the others leave a setting nothing to do by greys it; read as the controls are,
  // the setting is put back at its default, which the rules after it see. Idle controls keep
  // their values for later, but do nothing now. A rule that undoes part of a setting (the stops'
  // positions, a decoration the format cannot show) says so on its control where it undoes any.
  for (const Rule& rule : SettingRules()) {
    if (rule.keeper == RuleKeeper::Tool || (!rule.greys && !rule.reset) || !rule.blocks(settings)) continue;
    if (rule.greys)
      idle(*rule.greys, rule.says(settings, words));
    else if (rule.set(settings))
      idle(rule.at, rule.says(settings, words));
    if (reading != Reading::Controls) continue;
    if (rule.reset) rule.reset(settings);
    if (rule.greys) PutDefault(settings, *rule.greys);
  }
  // The page's background is for the formats of pages; the others show their destination's.
  page.look = settings.motd ? Look::Motd : custom ? Look::Paper : settings.format.look;
  if (page.look != Look::Paper) {
    const std::string why = settings.motd ? words(Setting::Motd) + " shows on a server list's dark, not on the page's"
                                          : "the " + std::string(settings.format.name) +
                                                " format's letters show on the background of where they go, not on "
                                                "the page's";
    idle(Setting::Background, why);
    idle(Setting::Dark, why);
  } else if (settings.dark) {
    idle(Setting::Background, words(Setting::Dark) + " puts the preview on the dark of game chats and terminals");
  }
  const Decorations shown = custom ? Decorations{} : settings.format.decorations;
  for (const DecorationInfo& info : DecorationTable()) {
    if (shown.Has(info.decoration)) page.shownDecorations.push_back(info.name);
  }
  page.error = refused ? std::move(refused) : BrokenRule(settings, RuleKeeper::Page, words.wording());
  if (page.error) return page;
  // Only the console's command line takes auto; a page has no terminal, so it gives what the
  // tool gives on a pipe, which shows no decorations.
  if (IsAuto(settings.format)) {
    ResolveAutoFormat(settings, TerminalEnvironment{});
    page.shownDecorations.clear();
  }
  if (derivedGiven) {
    SettingValues own;
    std::copy_if(values.begin(), values.end(), std::back_inserter(own),
                 [](const auto& entry) { return !IsDerived(InfoOf(entry.first)); });
    const Settings before = ReadPageSettings(own, reading).settings;
    // The format as its menu holds it, where one's own is a choice of its own.
    const auto shownValue = [](const Settings& s, Setting setting) {
      return setting == Setting::Format && s.custom ? std::string(kCustomFormatChoice) : SettingValue(s, setting);
    };
    for (const SettingInfo& info : SettingCatalogue()) {
      if (!info.key.empty() && shownValue(before, info.setting) != shownValue(settings, info.setting)) {
        page.shown.emplace_back(info.setting, shownValue(settings, info.setting));
      }
    }
  }
  for (const SettingInfo& info : SettingCatalogue()) {
    if (IsDerived(info)) page.shown.emplace_back(info.setting, SettingValue(settings, info.setting));
  }
  return page;
}

SettingValues PageValues(const Settings& s) {
  SettingValues values;
  for (const SettingInfo& info : SettingCatalogue()) {
    if (info.label.empty() && info.key.empty() && info.setting != Setting::Decorations) continue;
    std::string value = SettingValue(s, info.setting);
    if (info.setting == Setting::Format && s.custom) value = kCustomFormatChoice;
    if (info.setting == Setting::Colours) value = StopsText(StopsOf(s));
    values.emplace_back(info.setting, std::move(value));
  }
  return values;
}

AddressSettings ReadAddress(const std::vector<std::pair<std::string, std::string>>& pairs,
                            const std::vector<std::string>& unread) {
  AddressSettings read;
  const Words words(Wording::Page);
  // The last value of a key counts; a key refused anywhere is named where it first stands, with
  // the first reason it was refused for.
  std::vector<std::pair<const SettingInfo*, std::string>> taken;
  std::vector<std::pair<std::string, std::string>> refused;
  const auto ignore = [&refused, &words](const std::string& key, std::string why) {
    if (std::find_if(refused.begin(), refused.end(), [&key](const auto& entry) { return entry.first == key; }) ==
        refused.end()) {
      refused.emplace_back(key, words.Sentence(std::move(why)));
    }
  };
  // Several lines, asked for anywhere in the address, let the text hold line breaks.
  bool linesOn = false;
  for (const auto& [key, value] : pairs) {
    if (key == InfoOf(Setting::Lines).key) linesOn = value == "1";
  }
  for (const auto& [key, value] : pairs) {
    const SettingInfo* info = SettingKeyed(key);
    if (info == nullptr) {
      ignore(key, "the page has no setting " + Quoted(key));
      continue;
    }
    if (std::find(unread.begin(), unread.end(), key) != unread.end()) {
      ignore(key, words(info->setting) + " has no value in the address that reads as percent-encoded UTF-8");
      continue;
    }
    std::erase_if(taken, [info](const auto& entry) { return entry.first == info; });
    Settings alone;
    if (info->setting == Setting::Text && linesOn) {
      taken.emplace_back(info, value);
      continue;
    }
    const bool customChoice = info->setting == Setting::Format && IsNamed(value, kCustomFormatChoice);
    if (auto error = customChoice ? std::nullopt : ApplySetting(alone, info->setting, value, Wording::Page)) {
      ignore(key, error->message);
      continue;
    }
    if (info->setting == Setting::Text && !linesOn && HoldsLineBreak(value)) {
      ignore(key, std::string(kOneLineOnly));
      continue;
    }
    if (info->setting == Setting::Text && !FitsLimits(value, kPageTextLimits)) {
      ignore(key, "the text box holds at most " + std::to_string(kPageTextLimits.maxLetters) + " letters and " +
                      std::to_string(kPageTextLimits.maxBytes) + " bytes, and this text takes more");
      continue;
    }
    taken.emplace_back(info, value);
  }
  // A rule broken leaves out the key at fault, until none is.
  for (;;) {
    SettingValues values;
    for (const auto& [info, value] : taken) values.emplace_back(info->setting, value);
    const PageSettings page = ReadPageSettings(values, Reading::Address);
    const auto at =
        page.error ? std::find_if(taken.begin(), taken.end(),
                                  [&page](const auto& entry) { return entry.first->setting == page.error->setting; })
                   : taken.end();
    if (at == taken.end()) break;
    ignore(std::string(at->first->key), page.error->message);
    taken.erase(at);
  }
  // Named in the order the address gives them, by their controls, each with why.
  std::vector<std::string> order;
  for (const auto& [key, value] : pairs) {
    if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
  }
  std::stable_sort(refused.begin(), refused.end(), [&order](const auto& a, const auto& b) {
    return std::find(order.begin(), order.end(), a.first) < std::find(order.begin(), order.end(), b.first);
  });
  std::string named, why;
  for (const auto& [key, sentence] : refused) {
    read.ignored.push_back(key);
    const SettingInfo* info = SettingKeyed(key);
    named += (named.empty() ? "" : ", ") + (info != nullptr ? words(info->setting) : Quoted(key));
    why += ". " + sentence;
  }
  if (!refused.empty()) read.said = "Ignored in the address: " + named + why;
  // The settings left out take their defaults, but for the text.
  Settings defaults;
  for (const auto& [setting, fallback] : PageValues(defaults)) {
    const SettingInfo& info = InfoOf(setting);
    if (info.key.empty()) continue;
    const auto given =
        std::find_if(taken.begin(), taken.end(), [&info](const auto& entry) { return entry.first == &info; });
    if (given != taken.end())
      read.values.emplace_back(setting, CanonicalValue(setting, given->second));
    else if (setting != Setting::Text)
      read.values.emplace_back(setting, fallback);
  }
  return read;
}

std::vector<std::pair<std::string, std::string>> AddressOf(const SettingValues& values) {
  Settings defaults;
  const SettingValues fresh = PageValues(defaults);
  const auto defaultOf = [&fresh](Setting setting) {
    for (const auto& [s, value] : fresh) {
      if (s == setting) return value;
    }
    return std::string();
  };
  // A setting a rule greys does nothing beside the others (a hue in a space without one, a TAB
  // animation's name beside a format TAB does not read) and is left out: read back, it would
  // break the rule, and the page would open without the setting that blocks it.
  const PageSettings page = ReadPageSettings(values);
  const std::vector<Setting>& idle = page.idle;
  const std::span<const Rule> rules = SettingRules();
  const auto greyed = [&idle, &rules](Setting setting) {
    return std::find(idle.begin(), idle.end(), setting) != idle.end() &&
           std::any_of(rules.begin(), rules.end(), [setting](const Rule& rule) { return rule.greys == setting; });
  };
  // A setting a rule undoes part of is written as the page applies it, and reads back so.
  const SettingValues applied = PageValues(page.settings);
  const auto undone = [&idle, &rules](Setting setting) {
    return std::find(idle.begin(), idle.end(), setting) != idle.end() &&
           std::any_of(rules.begin(), rules.end(),
                       [setting](const Rule& rule) { return rule.reset && rule.at == setting; });
  };
  std::vector<std::pair<std::string, std::string>> address;
  for (const SettingInfo& info : SettingCatalogue()) {
    if (info.key.empty() || greyed(info.setting)) continue;
    for (const auto& [setting, given] : undone(info.setting) ? applied : values) {
      if (setting != info.setting) continue;
      const std::string value = CanonicalValue(setting, given);
      const bool always = setting == Setting::Text || setting == Setting::Colours || setting == Setting::Format;
      if (!always && (value.empty() || value == defaultOf(setting))) continue;
      // Colours without their '#', which an address would have to escape.
      std::string written;
      if (info.kind == SettingKind::Colour || info.kind == SettingKind::Stops) {
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (value[i] == '#' && (i == 0 || value[i - 1] == ',')) continue;
          written += value[i];
        }
      } else {
        written = value;
      }
      address.emplace_back(std::string(info.key), std::move(written));
    }
  }
  return address;
}

}  // namespace tintwright
