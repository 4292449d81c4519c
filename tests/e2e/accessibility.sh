#!/usr/bin/env bash
# What a screen reader hears of the window, read through AT-SPI as one reads it: in a private
# session bus with accessibility switched on, the real program is typed at and clicked, and
# tests/e2e/accessibility.py checks what the accessibility tree says.
# Usage: accessibility.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
if [ "${TINTWRIGHT_E2E_DISPLAY:-}" != 1 ]; then
  # The bus and its helpers keep their files in a temporary home and runtime folder.
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/runtime"
  HOME=$home XDG_RUNTIME_DIR=$home/runtime on_own_display dbus-run-session -- "$0" "$@"
  exit
fi

work=$(mktemp -d)
app=
wm=
trap cleanup EXIT
# What a screen reader does first: it switches accessibility on, for every program.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
start_window_manager
mkdir "$work/home"
HOME=$work/home "$program" 2>"$work/stderr" &
app=$!
# Debian's Python, which has Debian's pyatspi.
status=0
/usr/bin/python3 "$here/accessibility.py" "$app" || status=$?
[ "$status" -eq 0 ] || { echo "the program's standard error:"; cat "$work/stderr"; }
exit "$status"
