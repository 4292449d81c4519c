#pragma once

#include <optional>
#include <string>

#include "markup/GenerateMarkup.h"

namespace tintwright {

inline constexpr const char* kProgram = "tintwright-markup";

struct ToolOptions {
  enum class Action { Colour, Help, Version };
  Action action = Action::Colour;
  MarkupOptions markup;
  std::optional<std::string> text;  // none: each line of standard input
};

// Reads the command line as GNU tools do (getopt_long: options anywhere, unambiguous
// abbreviations, --opt=VALUE or --opt VALUE, "--" ends the options). --help anywhere wins.
// On a usage error says what is wrong on standard error and returns nothing.
std::optional<ToolOptions> ParseArguments(int argc, char** argv);

// The text of --help.
extern const char* const kUsage;

}  // namespace tintwright
