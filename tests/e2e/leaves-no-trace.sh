#!/usr/bin/env bash
# Started where no D-Bus session bus runs (a plain X login, a container, ssh -X), the program
# starts none: its home folder and runtime folder stay empty and no process outlives it. Where
# dbus-launch has already started a bus for the display, the program uses that bus. Where no
# runtime folder is named either, none is left in the temporary folder.
# Usage: leaves-no-trace.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
program=$(realpath "$1")
if [ "${TINTWRIGHT_E2E_DISPLAY:-}" != 1 ]; then
  on_own_display "$0" "$@"
  exit
fi
# Without dbus-launch nothing could start a bus, and the check would prove nothing.
command -v dbus-launch >/dev/null || { echo "FAIL: dbus-launch is not installed"; exit 1; }

work=$(mktemp -d)
app=
wm=
# The processes started with HOME=$1, by the program or by this script.
started_with_home() {
  for pid in $(pgrep -x dbus-launch || true) $(pgrep -x dbus-daemon || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "HOME=$1" && echo "$pid"
  done
  return 0
}
# Also the buses that the program or dbus-launch below started: they would outlive the test.
trap 'cleanup $(started_with_home "$work/home") $(started_with_home "$work/bushome")' EXIT

start_window_manager

# Starts the program in an empty home folder, runtime folder and temporary folder, with no
# session bus named; with no runtime folder named when asked "without-runtime".
start() {
  rm -rf "$work/home" "$work/runtime" "$work/tmp"
  mkdir -p "$work/home" "$work/runtime" "$work/tmp"
  chmod 700 "$work/runtime"
  local runtime=(XDG_RUNTIME_DIR="$work/runtime")
  [ "${1:-}" != without-runtime ] || runtime=(-u XDG_RUNTIME_DIR)
  env -u DBUS_SESSION_BUS_ADDRESS "${runtime[@]}" HOME="$work/home" TMPDIR="$work/tmp" "$program" 2>"$work/stderr" &
  app=$!
  eventually window_up '^Tintwright' || fail "no window appeared"
}
close() {
  xdotool windowactivate --sync "$window" key alt+F4
  local status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# What the program left: nothing in its folders, no process, no word of a runtime folder.
left_nothing() {
  [ -z "$(find "$work/home" "$work/runtime" "$work/tmp" -mindepth 1)" ] ||
    fail "the program left files: $(find "$work/home" "$work/runtime" "$work/tmp" -mindepth 1)"
  [ -z "$(started_with_home "$work/home")" ] || fail "processes outlived the program: $(ps -o pid=,args= -p "$(started_with_home "$work/home" | paste -sd,)")"
  ! grep -q XDG_RUNTIME_DIR "$work/stderr" || fail "it spoke of XDG_RUNTIME_DIR"
}
start
close
left_nothing
echo "ok: with no session bus it writes nothing and leaves no process behind"

# Without XDG_RUNTIME_DIR (ssh -X, su, a container), Qt would make a runtime folder of its own
# in the temporary folder and leave it there.
start without-runtime
close
left_nothing
echo "ok: with no runtime folder named either, it leaves none behind"

# A bus that dbus-launch started for this display, as a desktop session without a bus gets
# it from the first program that asks, is found and used.
mkdir "$work/bushome"
eval "$(HOME=$work/bushome dbus-launch --autolaunch="$(cat /var/lib/dbus/machine-id 2>/dev/null || cat /etc/machine-id)" --sh-syntax --close-stderr)"
bus=$DBUS_SESSION_BUS_ADDRESS
unset DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID
# Also shows that the search for processes finds them.
[ -n "$(started_with_home "$work/bushome")" ] || fail "the bus that dbus-launch started was not found running"
start
on_the_bus() {
  for name in $(dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                  org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | grep -qw "uint32 $app" && return 0
  done
  return 1
}
eventually on_the_bus || fail "the program did not use the session bus that runs for its display"
close
left_nothing
echo "ok: it uses the bus that dbus-launch started for its display, and writes nothing"
