#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cli/Options.h"
#include "cli/OutputWriter.h"
#include "cli/Screen.h"
#include "markup/frames/LineOutput.h"
#include "markup/line/AutoFormat.h"

namespace tintwright {

// Runs tintwright-markup on its command line (without the program's name): reads the lines of
// input, a file descriptor (-1: none, an empty input), writes the markup to out and every
// message to errors, and returns the exit status: 0, 1 when a line was refused or input or
// output failed, 2 on a usage error, 128 plus the signal's number when a stop signal cut it
// short. screen is the terminal and the signals around the run (null: none, as in the page):
// --play needs it, and with it a terminal format's output ends whole however the run does.
int RunTool(std::span<const std::string_view> args, int input, OutputWriter& out, OutputWriter& errors,
            Screen* screen = nullptr);
// The same with input given whole as bytes, with no terminal, as a program runs the tool.
int RunTool(std::span<const std::string_view> args, std::string_view input, OutputWriter& out, OutputWriter& errors);

// The tool run on input that a program reads itself and hands on in pieces as it comes (the
// package's command line): no terminal of its own, told of the environment --format auto
// reads, standard output a terminal or not. It
// writes as the tool writes, each line as soon as it is whole; lines it cannot do (--play) are
// a usage error.
class ToolSession {
 public:
  ToolSession(std::span<const std::string_view> args, const TerminalEnvironment& environment, OutputWriter& out,
              OutputWriter& errors);
  ~ToolSession();
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  // Whether it reads standard input; if not, it has run, and End gives its status.
  bool Reading() const { return lines_ != nullptr; }
  void Feed(std::string_view bytes);
  // The input's end: the last line written, and the exit status.
  int End();

 private:
  OutputWriter& out_;
  OutputWriter& errors_;
  ToolOptions options_;
  std::unique_ptr<LineOutput> lines_;
  std::string kept_;  // input not yet taken
  int status_ = 0;
};

}  // namespace tintwright
