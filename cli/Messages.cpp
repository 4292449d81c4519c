#include "cli/Messages.h"

#include <cstdio>
#include <string>

namespace tintwright {

void ReportError(std::string_view message) {
  // One write, so that the line stays whole beside other writers to the same terminal.
  const std::string line = std::string(kProgram) + ": " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace tintwright
