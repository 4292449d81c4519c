#pragma once

#include <string>

namespace tintwright {

// Whether Qt will find a display for the window, checked before the application is made:
// Qt aborts on a display it cannot reach, blaming the program's installation. The platforms
// are those Qt tries, in its order: QT_QPA_PLATFORM's list when it is set; otherwise Wayland
// when WAYLAND_DISPLAY is set or the session is a Wayland one, then X11.
struct DisplayReach {
  bool reached = false;   // one of them can be used (a platform that needs no display can)
  bool named = false;     // DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM names something
  bool xTried = false;    // X11 is among them, so a virtual X display would do
  std::string unreached;  // those tried, as the user would name them: "the X display :987"
};

// Connects to each display Qt would try, until one answers, and disconnects again.
DisplayReach ReachDisplay();

}  // namespace tintwright
