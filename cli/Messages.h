#pragma once

#include <string_view>

#include "cli/OutputWriter.h"
#include "markup/settings/Settings.h"

namespace tintwright {

inline constexpr std::string_view kProgram = kToolName;

// Writes "tintwright-markup: " and message as one line to errors at once, the way the tool
// reports every error.
void ReportError(OutputWriter& errors, std::string_view message);

// The line after a usage error's, which says where help is.
std::string TryHelpLine();

}  // namespace tintwright
