#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markup/settings/Settings.h"

namespace tintwright {

// A control of the page's with no setting of its own (not kept in the address): it shows what
// the others are, and changes them.
inline bool IsDerived(const SettingInfo& info) { return !info.label.empty() && info.key.empty(); }

// What the page says of a text with a line break where its text box holds one line.
inline constexpr std::string_view kOneLineOnly = "the text box holds one line, and this text holds a line break";

// The stops with --from and --to put over the first and the last, or those --random draws.
std::vector<ColourStop> StopsOf(const Settings& settings);

// The name of the preset whose stops the settings' are, or none.
std::string PresetOf(const Settings& settings);

// Where the text goes: the page's choice of a place, which sets the format and what that place
// needs (a server MOTD, a TAB animation). Each place's name and what its format is for.
std::vector<Choice> DestinationChoices();
// Whether name is the place that takes a format of one's own.
bool IsOwnFormatDestination(std::string_view name);
// Puts the place called name in settings; false if none is.
bool ApplyDestination(Settings& settings, std::string_view name);
// The place the settings write for, or "Other (FORMAT)".
std::string DestinationOf(const Settings& settings);

}  // namespace tintwright
