#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "markup/line/OutputFormat.h"

namespace tintwright {

// What --format auto reads of where the output goes: each variable's value, none where it is
// not set, and whether standard output is a terminal. Values only, so that whoever runs the
// engine reads them its own way.
struct TerminalEnvironment {
  std::optional<std::string_view> noColor;     // NO_COLOR
  std::optional<std::string_view> forceColor;  // FORCE_COLOR
  std::optional<std::string_view> term;        // TERM
  std::optional<std::string_view> colorTerm;   // COLORTERM
  bool outputIsTerminal = false;
};

// The variables auto reads, in the order TerminalEnvironment holds them.
inline constexpr const char* kAutoVariables[] = {"NO_COLOR", "FORCE_COLOR", "TERM", "COLORTERM"};

// One row of auto's table: when it applies, in words for the manual, and the format it gives.
struct AutoFormatRow {
  std::string_view condition;
  std::string_view format;  // a name of the formats' table
  bool (*applies)(const TerminalEnvironment&);
};

// auto's rows, in the order they are tried: the first that applies gives the format, and the
// last applies always.
std::span<const AutoFormatRow> AutoFormatTable();

// The format auto gives where the output goes as environment says.
OutputFormat AutoFormatFor(const TerminalEnvironment& environment);

}  // namespace tintwright
