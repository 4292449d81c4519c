#!/usr/bin/env bash
# What a screen reader hears of the window, read through AT-SPI as one reads it: in a private
# session bus with accessibility switched on, the real program is typed at and clicked, and
# tests/e2e/accessibility.py checks what the accessibility tree says.
# Usage: accessibility.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
if [ "${TINTWRIGHT_E2E_DISPLAY:-}" != 1 ]; then
  # A display of its own: -a takes the first free number from -n on, and scripts that all
  # start from the same number race for it. -noreset: a server resets when its last client
  # leaves, and refuses whoever connects meanwhile. The bus and its helpers keep their files
  # in a temporary home and runtime folder.
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/runtime"
  HOME=$home XDG_RUNTIME_DIR=$home/runtime xvfb-run -n $((100 + RANDOM % 3000)) -a \
    -s "-noreset -screen 0 800x400x24" env TINTWRIGHT_E2E_DISPLAY=1 dbus-run-session -- "$0" "$@"
  exit
fi

work=$(mktemp -d)
app=
wm=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# What a screen reader does first: it switches accessibility on, for every program.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
HOME=$work/wm openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
mkdir "$work/home"
HOME=$work/home "$program" 2>"$work/stderr" &
app=$!
# Debian's Python, which has Debian's pyatspi.
status=0
/usr/bin/python3 "$here/accessibility.py" "$app" || status=$?
[ "$status" -eq 0 ] || { echo "the program's standard error:"; cat "$work/stderr"; }
exit "$status"
