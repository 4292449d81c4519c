#!/usr/bin/env bash
# Started where there is no display, the program says so in one line, with advice that fits
# however it was started: xvfb-run -a and the command as it was given, quoted for a shell.
# Where the display it is given cannot be reached, it names that display in its own line
# instead of letting Qt abort; platforms that need no display, and a Wayland display that
# cannot be reached beside an X display that can, still start.
# Usage: start-without-display.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
program=$(realpath "$1")
work=$(mktemp -d)
trap cleanup EXIT
failures=0

# Runs the program from folder FROM under the name COMMAND (its argv[0]), without any
# display; checks the status, the one line and that the advice, read by the shell, names a
# file that is the program.
check() {
  local from=$1 command=$2 status=0
  (cd "$from" && unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE && exec -a "$command" "$program") \
    >"$work/out" 2>"$work/err" || status=$?
  local line advice
  line=$(cat "$work/err")
  advice=${line#tintwright: no display to open the window on; start it in a desktop session, or without one: }
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] || [ "$advice" = "$line" ]; then
    echo "FAIL: started as '$command': status $status, said '$line'"
    failures=$((failures + 1))
    return
  fi
  eval "set -- $advice"
  if [ "$#" -ne 3 ] || [ "$1 $2" != "xvfb-run -a" ] || ! (cd "$from" && [ "$(realpath "$(command -v "$3")")" = "$program" ]); then
    echo "FAIL: started as '$command', the advice '$advice' does not start it"
    failures=$((failures + 1))
    return
  fi
  echo "ok: started as '$command', it advises: $advice"
}

mkdir -p "$work/bin" "$work/it's here"
ln -s "$program" "$work/bin/tintwright"
ln -s "$program" "$work/it's here/tintwright"
check "$work" "$program"
check "$work/bin" ./tintwright
check "$work" "it's here/tintwright"
PATH="$work/bin:$PATH" check "$work" tintwright

# No display but what a row's assignments (NAME=VALUE...) give.
only=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
  XDG_RUNTIME_DIR="$work/runtime")
mkdir -m 700 "$work/runtime"
# A Wayland socket left behind by a compositor that is gone: nothing listens on it.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/runtime/gone"
free=900
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
virtual=", or without one: xvfb-run -a $program"
while IFS='|' read -r assignments said; do
  status=0
  eval "\"\${only[@]}\" $assignments \"\$program\"" >"$work/out" 2>"$work/err" || status=$?
  expected="tintwright: $said"
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "$expected" ]; then
    echo "FAIL: with $assignments: status $status, said '$(cat "$work/err")', not '$expected'"
    failures=$((failures + 1))
  else
    echo "ok: with $assignments it says: $said"
  fi
done <<TABLE
DISPLAY=:$free|cannot reach the X display :$free; start it in a desktop session$virtual
QT_QPA_PLATFORM=xcb|cannot reach an X display (none is set); start it in a desktop session$virtual
WAYLAND_DISPLAY=nope|cannot reach the Wayland display nope or an X display (none is set); start it in a desktop session$virtual
WAYLAND_DISPLAY=wayland-1 XDG_RUNTIME_DIR=|cannot reach the Wayland display wayland-1 (XDG_RUNTIME_DIR is not set) or an X display (none is set); start it in a desktop session$virtual
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$work/runtime/gone|cannot reach the Wayland display $work/runtime/gone; start it in a desktop session
TABLE

# Still running after two seconds: the window is up, on a platform that needs no display,
# or on the X display of the advice while the Wayland display named cannot be reached.
while IFS='|' read -r assignments wrapper; do
  status=0
  eval "\"\${only[@]}\" $assignments $wrapper timeout 2 \"\$program\"" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 124 ]; then
    echo "FAIL: with $assignments $wrapper it ended with status $status: $(cat "$work/err")"
    failures=$((failures + 1))
  else
    echo "ok: with $assignments $wrapper it starts"
  fi
done <<TABLE
QT_QPA_PLATFORM=offscreen|
QT_QPA_PLATFORM=minimal|
WAYLAND_DISPLAY=nope|xvfb-run -n $((100 + RANDOM % 3000)) -a -s -noreset
TABLE
[ "$failures" -eq 0 ] || exit 1
