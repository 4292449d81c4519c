// tintwright-markup: the gradient markup engine for scripts and batch work.

#include <unistd.h>

#include <string_view>
#include <vector>

#include "cli/OutputWriter.h"
#include "cli/Terminal.h"
#include "cli/Tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  tintwright::OutputWriter out(STDOUT_FILENO);
  tintwright::OutputWriter errors(STDERR_FILENO);
  tintwright::Terminal terminal;
  const int status = tintwright::RunTool(args, STDIN_FILENO, out, errors, &terminal);
  // Cut short by a signal: ended as the signal ends a process, once the terminal is as found.
  if (status > 128) tintwright::Terminal::EndBy(status - 128);
  return status;
}
