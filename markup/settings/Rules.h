#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/settings/Settings.h"

namespace tintwright {

// How a sentence names a setting: as the tool's option ("--delay", "--space srgb"), or as the
// page's control, its label in quotation marks (“Delay (ms)”, “Colour space” srgb).
// The tool's words are options given on a command line; the page's are controls set, and a
// few phrases of the tool's read as English only of options: those are Words' too.
class Words {
 public:
  explicit Words(Wording wording) : wording_(wording) {}
  Wording wording() const { return wording_; }
  std::string operator()(Setting setting) const;
  std::string operator()(Setting setting, std::string_view value) const;
  // One of the decorations, each an option of the tool's and a checkbox of the page's.
  std::string Decoration(std::string_view name) const;
  // What the setting a sentence is about needs beside it: "give it with --repeat".
  std::string With(std::string_view named) const;
  // What a sentence's subject does nothing with: "give it no --repeat".
  std::string TakesNo(std::string_view named) const;
  // A sentence as it stands alone: the page's begin with a capital letter, the tool's follow
  // its name.
  std::string Sentence(std::string sentence) const;

 private:
  Wording wording_;
};

// Who keeps a rule: the tool's command line, the page, or both.
enum class RuleKeeper : std::uint8_t { Both, Tool, Page };

// One rule between settings. It is broken when its setting at fault is set and the others
// block it; the page then greys the setting it greys (puts it in PageSettings::idle, and read
// as the controls are, at its default) whenever the others block it, set or not.
struct Rule {
  Setting at{};                                                      // the setting a broken rule holds at fault
  std::vector<Setting> others{};                                     // the settings that block it
  std::function<bool(const Settings&)> set{};                        // at holds a value the rule bears on
  std::function<bool(const Settings&)> blocks{};                     // the others leave that value nothing to do
  std::function<std::string(const Settings&, const Words&)> says{};  // one sentence: what is wrong
  RuleKeeper keeper = RuleKeeper::Both;
  std::optional<Setting> greys{};          // the page's control greyed while blocked
  std::function<void(Settings&)> reset{};  // what the page undoes while blocked, if not greys
  // Settings, each with its value as the tool's option takes it, that break this rule before
  // any other, for the manual page; none where no settings do.
  std::vector<std::pair<Setting, std::string_view>> example{};
};

// Every rule, in the order they are checked: the first broken is the one said.
std::span<const Rule> SettingRules();

// The settings a format that leaves the colours to the server (minimessage-gradient) refuses
// beside its own mix, in the order they are checked.
std::span<const Setting> ServerMixRefuses();

// The first rule keeper keeps that settings break, in its words.
std::optional<SettingError> BrokenRule(const Settings& settings, RuleKeeper keeper, Wording wording);

// The rule that holds at at fault where other blocks it.
const Rule& RuleOf(Setting at, Setting other);

// Which format goes where: a place text goes, and the format and settings to use there, named
// in wording's words ("--format mc-section --motd", or the page's labels).
struct GuideLine {
  std::string where;
  std::string use;
};
std::vector<GuideLine> FormatGuide(Wording wording);

// The format lines are written in: the one given, else --yaml's or --play's own, else the default.
OutputFormat FormatOf(const Settings& settings);
// The motion given, else --yaml's and --play's own.
Motion MotionOf(const Settings& settings);

}  // namespace tintwright
