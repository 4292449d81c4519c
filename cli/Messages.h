#pragma once

#include <string_view>

namespace tintwright {

inline constexpr const char* kProgram = "tintwright-markup";

// Writes "tintwright-markup: " and message as one line on standard error, the way the tool
// reports every error.
void ReportError(std::string_view message);

}  // namespace tintwright
