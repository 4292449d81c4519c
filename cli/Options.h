#pragma once

#include <getopt.h>

#include <optional>
#include <span>
#include <string>

#include "markup/GenerateMarkup.h"

namespace tintwright {

struct ToolOptions {
  enum class Action { Colour, Help, Version, ListPresets };
  Action action = Action::Colour;
  MarkupOptions markup = [] {
    MarkupOptions wholeLines;
    wholeLines.maxLetters = kEveryLetter;  // the tool writes every letter unless told otherwise
    return wholeLines;
  }();
  std::optional<std::string> text;  // none: each line of standard input
};

// Reads the command line as GNU tools do (getopt_long: options anywhere, unambiguous
// abbreviations, --opt=VALUE or --opt VALUE, "--" ends the options). --help anywhere wins.
// On a usage error says what is wrong on standard error and returns nothing.
std::optional<ToolOptions> ParseArguments(int argc, char** argv);

// What getopt_long is given: the long options, up to an entry without a name, and the short
// ones (the leading ':' has a missing value reported apart from an unknown option).
std::span<const option> LongOptions();
inline constexpr const char* kShortOptions = ":h";

// The text of --help.
std::string Usage();
// The text of --list-presets: a line for each preset, its name, spaces, then its colours.
std::string PresetListing();

}  // namespace tintwright
