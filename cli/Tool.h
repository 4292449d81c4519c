#pragma once

#include <span>
#include <string_view>

#include "cli/OutputWriter.h"
#include "cli/Screen.h"

namespace tintwright {

// Runs tintwright-markup on its command line (without the program's name): reads the lines of
// input, a file descriptor (-1: none, an empty input), writes the markup to out and every
// message to errors, and returns the exit status: 0, 1 when a line was refused or input or
// output failed, 2 on a usage error, 128 plus the signal's number when a stop signal cut it
// short. screen is the terminal and the signals around the run (null: none, as in the page):
// --play needs it, and with it a terminal format's output ends whole however the run does.
int RunTool(std::span<const std::string_view> args, int input, OutputWriter& out, OutputWriter& errors,
            Screen* screen = nullptr);

}  // namespace tintwright
