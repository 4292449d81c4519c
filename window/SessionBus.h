#pragma once

namespace tintwright {

// Points D-Bus, for this process, at the session bus that is already running, or at none, so
// that nothing the program loads (Qt's accessibility bridge first of all) starts a bus of its
// own. Without DBUS_SESSION_BUS_ADDRESS, D-Bus would start one through dbus-launch: a
// dbus-daemon that outlives the program and files under ~/.dbus. The buses it may still
// use: the one the environment names, the user's bus in XDG_RUNTIME_DIR, and one that an
// earlier program started for this X display. Call before QApplication is made.
void KeepToARunningSessionBus();

}  // namespace tintwright
