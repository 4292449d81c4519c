/*
 * Chooses an output format by trying the rows of one constant table in order, the first whose
 * predicate holds naming it. Row order is the precedence: a non-empty NO_COLOR beats FORCE_COLOR,
 * and FORCE_COLOR=1, 2 or 3 beats both the terminal check and TERM=dumb. AutoFormatTable hands out
 * the same rows, so what is listed and what is chosen cannot drift apart.
 */
#include "markup/line/AutoFormat.h"

#include <iterator>

namespace tintwright {

namespace {

using Environment = TerminalEnvironment;

// An unset variable equals no level, and the match is exact: FORCE_COLOR=true fits no row and
// leaves the choice to the later ones.
bool ForcedTo(const Environment& e, std::string_view level) { return e.forceColor == level; }

// GNU screen passes 24-bit codes on wrongly, whatever COLORTERM says, so it is held to 256.
constexpr AutoFormatRow kRows[] = {
    {"NO_COLOR is set and not empty", "plain", [](const Environment& e) { return e.noColor && !e.noColor->empty(); }},
    {"FORCE_COLOR=0", "plain", [](const Environment& e) { return ForcedTo(e, "0"); }},
    {"FORCE_COLOR=1", "ansi16", [](const Environment& e) { return ForcedTo(e, "1"); }},
    {"FORCE_COLOR=2", "ansi256", [](const Environment& e) { return ForcedTo(e, "2"); }},
    {"FORCE_COLOR=3", "ansi", [](const Environment& e) { return ForcedTo(e, "3"); }},
    {"standard output is not a terminal", "plain", [](const Environment& e) { return !e.outputIsTerminal; }},
    {"TERM=dumb", "plain", [](const Environment& e) { return e.term == "dumb"; }},
    {"COLORTERM is truecolor or 24bit", "ansi",
     [](const Environment& e) { return e.colorTerm == "truecolor" || e.colorTerm == "24bit"; }},
    {"TERM ends in -256color, or starts with screen", "ansi256",
     [](const Environment& e) { return e.term && (e.term->ends_with("-256color") || e.term->starts_with("screen")); }},
    {"otherwise", "ansi16", [](const Environment&) { return true; }},
};

}  // namespace

std::span<const AutoFormatRow> AutoFormatTable() { return kRows; }

OutputFormat AutoFormatFor(const TerminalEnvironment& environment) {
  for (const AutoFormatRow& row : kRows) {
    // Dereferenced unchecked, so each row's format must be a name OutputFormatNamed knows.
    if (row.applies(environment)) return *OutputFormatNamed(row.format);
  }
  return *OutputFormatNamed(kRows[std::size(kRows) - 1].format);
}

}  // namespace tintwright
