// Tintwright: a line of text in HTML, each letter in its own colour.

#include <cstdio>
#include <string>
#include <string_view>

#include "window/Application.h"
#include "window/Display.h"
#include "window/Unit1.h"

namespace {

// word as it is typed at a shell prompt: unchanged when no shell gives any of its characters
// a meaning, otherwise in single quotes.
std::string ShellWord(std::string_view word) {
  constexpr std::string_view plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-./+,:@%=";
  if (!word.empty() && word.find_first_not_of(plain) == std::string_view::npos) return std::string(word);
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int main(int, char** argv) {
  // Qt aborts when it cannot reach a display; say it in one line instead.
  const tintwright::DisplayReach display = tintwright::ReachDisplay();
  if (!display.reached) {
    // The advice repeats the command as it was given, whether from a package, a build or a link.
    const std::string command = ShellWord(argv[0] != nullptr && *argv[0] != '\0' ? argv[0] : "tintwright");
    const std::string problem =
        display.named ? "cannot reach " + display.unreached : std::string("no display to open the window on");
    const std::string virtualDisplay = display.xTried ? ", or without one: xvfb-run -a " + command : "";
    std::fprintf(stderr, "tintwright: %s; start it in a desktop session%s\n", problem.c_str(), virtualDisplay.c_str());
    return 1;
  }
  tintwright::TApplication Application;
  Application.SetTitle(tintwright::kApplicationTitle);
  tintwright::TForm1 Form1;
  Application.ShowMainForm(Form1);
  return Application.exec();
}
