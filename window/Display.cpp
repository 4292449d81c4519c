/*
 * Finds out by trying whether a display can be reached, and words the failures for a message.
 * ReachDisplay takes the platform names in order from PlatformsQtTries, probes X and Wayland with
 * short-lived connections and stops at the first that counts as reached. All choices come from
 * environment variables, read afresh on each call.
 */
#include "window/Display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace tintwright {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsSet(const char* name) { return std::getenv(name) != nullptr; }

bool ReachesX() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even when it fails, so the error is asked for separately and the
  // object is released either way.
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

// Connects where the Wayland client library would: WAYLAND_DISPLAY (wayland-0 when unset),
// a path of its own or a name in XDG_RUNTIME_DIR.
bool ReachesWayland(const std::string& display) {
  if (IsSet("WAYLAND_SOCKET")) return true;  // a connection the compositor handed over
  std::string path = display;
  if (display.empty() || display.front() != '/') {
    if (Variable("XDG_RUNTIME_DIR").empty()) return false;
    path = Variable("XDG_RUNTIME_DIR") + "/" + display;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as the array is refused too, because the copy below includes the terminating
  // null.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool reached = connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socket);
  return reached;
}

std::vector<std::string> PlatformsQtTries() {
  std::vector<std::string> platforms;
  const std::string forced = Variable("QT_QPA_PLATFORM");
  if (!forced.empty()) {
    std::string_view rest = forced;
    while (!rest.empty()) {
      const std::string_view entry = rest.substr(0, rest.find(';'));
      // The last entry has no semicolon after it, so the step is capped at what is left.
      // "wayland;xcb:x" gives "wayland", then "xcb".
      rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
      platforms.emplace_back(entry.substr(0, entry.find(':')));  // a platform's own arguments follow a colon
    }
    return platforms;
  }
  if (IsSet("WAYLAND_DISPLAY") || Variable("XDG_SESSION_TYPE") == "wayland") platforms.emplace_back("wayland");
  platforms.emplace_back("xcb");
  return platforms;
}

}  // namespace

DisplayReach ReachDisplay() {
  DisplayReach reach;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) reach.named |= !Variable(name).empty();
  for (const std::string& platform : PlatformsQtTries()) {
    std::string tried;
    if (platform == "xcb") {
      reach.xTried = true;
      reach.reached = ReachesX();
      tried = Variable("DISPLAY").empty() ? "an X display (none is set)" : "the X display " + Variable("DISPLAY");
    } else if (platform.rfind("wayland", 0) == 0) {
      // Only an unset variable falls back to wayland-0; one set to nothing stays empty.
      const std::string display = IsSet("WAYLAND_DISPLAY") ? Variable("WAYLAND_DISPLAY") : "wayland-0";
      reach.reached = ReachesWayland(display);
      tried = "the Wayland display " + display;
      if ((display.empty() || display.front() != '/') && Variable("XDG_RUNTIME_DIR").empty())
        tried += " (XDG_RUNTIME_DIR is not set)";
    } else {
      reach.reached = true;  // offscreen, minimal, a framebuffer: Qt's to judge
    }
    if (reach.reached) return reach;
    // Failures add up in the order tried, as in "the Wayland display wayland-0 or an X display
    // (none is set)". They stay in the result even if a later platform is reached.
    reach.unreached += (reach.unreached.empty() ? "" : " or ") + tried;
  }
  return reach;
}

}  // namespace tintwright
