#include "window/SessionBus.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace tintwright {

namespace {

// Where D-Bus is told that no session bus exists: a path that can never be a socket.
constexpr const char* kNoBus = "unix:path=/dev/null/no-session-bus";

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool IsSocket(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

std::string MachineId() {
  for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
    std::string id;
    if (std::ifstream(path) >> id) return id;
  }
  return {};
}

// An xcb reply, freed as xcb asks.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Take(T* reply) {
  return {reply, &std::free};
}

// An existing atom, without creating it on the display: XCB_ATOM_NONE where there is none.
xcb_atom_t ExistingAtom(xcb_connection_t* display, const std::string& name) {
  const auto length = static_cast<std::uint16_t>(name.size());
  const auto reply = Take(xcb_intern_atom_reply(display, xcb_intern_atom(display, 1, length, name.c_str()), nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// What a window of the display holds in a STRING property.
std::string StringProperty(xcb_connection_t* display, xcb_window_t window, xcb_atom_t property) {
  const auto reply = Take(xcb_get_property_reply(
      display, xcb_get_property(display, 0, window, property, XCB_ATOM_STRING, 0, 1024), nullptr));
  if (reply == nullptr) return {};
  return {static_cast<const char*>(xcb_get_property_value(reply.get())),
          static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

// The address of the bus dbus-launch started for this user, machine and X display, as it
// announces it: the window owning the selection _DBUS_SESSION_BUS_SELECTION_<user>_<machine
// id> holds the address in its property _DBUS_SESSION_BUS_ADDRESS.
std::string AutolaunchedBusAddress() {
  const passwd* user = getpwuid(getuid());
  const std::string machine = MachineId();
  if (user == nullptr || machine.empty()) return {};
  xcb_connection_t* display = xcb_connect(nullptr, nullptr);
  std::string address;
  if (xcb_connection_has_error(display) == 0) {
    const xcb_atom_t selection =
        ExistingAtom(display, std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine);
    const xcb_atom_t property = ExistingAtom(display, "_DBUS_SESSION_BUS_ADDRESS");
    const auto owner =
        selection != XCB_ATOM_NONE
            ? Take(xcb_get_selection_owner_reply(display, xcb_get_selection_owner(display, selection), nullptr))
            : Take<xcb_get_selection_owner_reply_t>(nullptr);
    if (owner != nullptr && owner->owner != XCB_WINDOW_NONE && property != XCB_ATOM_NONE) {
      address = StringProperty(display, owner->owner, property);
    }
  }
  xcb_disconnect(display);
  return address;
}

}  // namespace

void KeepToARunningSessionBus() {
  if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return;
  if (IsSet("XDG_RUNTIME_DIR") && IsSocket(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus")) return;
  const std::string address = IsSet("DISPLAY") ? AutolaunchedBusAddress() : std::string();
  setenv("DBUS_SESSION_BUS_ADDRESS", address.empty() ? kNoBus : address.c_str(), 1);
}

}  // namespace tintwright
