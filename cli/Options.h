#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/OptionScanner.h"
#include "markup/line/MarkupOptions.h"
#include "markup/settings/Settings.h"

namespace tintwright {

struct ToolOptions {
  ToolAction action = ToolAction::Colour;
  MarkupOptions markup;
  FrameOptions frames;              // how each line's markup goes out
  std::size_t playRounds = 0;       // --play: the rounds each line plays; 0 not played
  std::optional<std::string> text;  // none: each line of standard input
  bool presetsAsJson = false;       // --list-presets --format json
  std::string notice;               // said on standard error before the markup: the seed drawn
};

// The options settings give the tool's run. Precondition: CheckSettings(settings) found nothing.
ToolOptions ToolOptionsOf(const Settings& settings);

// The command line read: the options, or the usage error that stops it, in one line.
struct ParsedArguments {
  std::optional<ToolOptions> options;
  std::string error;
};

// Reads the command line (without the program's name) as GNU tools do: options anywhere,
// unambiguous abbreviations, --opt=VALUE or --opt VALUE, "--" ends the options. Each option
// is a setting of the catalogue, taken and checked by its rules. --help anywhere wins.
// --format auto then takes the format environment gives (ResolveAutoFormat).
ParsedArguments ParseArguments(std::span<const std::string_view> args, const TerminalEnvironment& environment = {});

// The options the scanner knows, from the catalogue: each setting's long option and its other
// spelling, each decoration as an option of its own; and the short ones.
struct OptionTable {
  std::vector<ScannedName> longOptions;
  std::vector<ScannedName> shortOptions;
  // What each id stands for: a setting, and the value a decoration's option gives it.
  std::vector<std::pair<Setting, std::string_view>> meanings;
};
const OptionTable& ToolOptionTable();

// The default a setting's help names, where one is worth naming ("#FF0000", "font"), or empty.
std::string DefaultOf(const SettingInfo& info);

// A worked example of the tool: what it does, and its command line for a POSIX shell.
struct ToolExample {
  std::string_view what;
  std::string_view command;
};
// The examples --help ends with and the manual page shows first, in that order.
std::span<const ToolExample> ToolExamples();

// The text of --help.
std::string Usage();
// The text of --list-presets: a line for each preset, its name, spaces, then its colours; or,
// as JSON, one object that maps each name to the list of its stops; or, in a terminal format
// that writes colours (markup's), its name, spaces, then a swatch: a row of kSwatchBlocks full
// blocks coloured by its stops as markup colours a line (its space, hue and decorations), in
// that format's colours.
inline constexpr std::size_t kSwatchBlocks = 32;
std::string PresetListing(bool asJson, const MarkupOptions& markup = {});

}  // namespace tintwright
