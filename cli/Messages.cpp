#include "cli/Messages.h"

#include <string>

namespace tintwright {

void ReportError(OutputWriter& errors, std::string_view message) {
  // One write, so that the line stays whole beside other writers to the same terminal.
  errors.Write(std::string(kProgram) + ": " + std::string(message) + "\n");
  errors.Flush();
}

std::string TryHelpLine() { return "Try '" + std::string(kProgram) + " --help' for more information.\n"; }

}  // namespace tintwright
