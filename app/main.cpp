// Tintwright: a line of text in HTML, each letter in its own colour.

#include <cstdio>
#include <cstdlib>

#include "window/Application.h"
#include "window/Unit1.h"

namespace {

// Qt aborts when it cannot reach a display; say it in one line instead.
bool HaveDisplay() {
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main() {
  if (!HaveDisplay()) {
    std::fprintf(stderr,
                 "tintwright: no display to open the window on; start it in a desktop session, or without one: "
                 "xvfb-run -a make run\n");
    return 1;
  }
  tintwright::TApplication Application;
  Application.SetTitle("Tintwright '97");
  tintwright::TForm1 Form1;
  Application.ShowMainForm(Form1);
  return Application.exec();
}
