#!/usr/bin/env bash
# Under a Russian locale, Qt's own dialogs speak Russian while the window keeps its own texts:
# the colour dialog's title is Qt's translation of "Select Color", the caption stays
# "Tintwright 3.097". Usage: qt-texts-translated.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
if [ "${TINTWRIGHT_E2E_DISPLAY:-}" != 1 ]; then
  # A display of its own: -a takes the first free number from -n on, and scripts that all
  # start from the same number race for it. -noreset: a server resets when its last client
  # leaves, and refuses whoever connects meanwhile.
  exec xvfb-run -n $((100 + RANDOM % 3000)) -a -s "-noreset -screen 0 800x400x24" env TINTWRIGHT_E2E_DISPLAY=1 "$0" "$@"
fi
work=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Waits up to thirty seconds for a command to succeed: the machine may be busy.
eventually() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}
# The name of the program's visible windows but the main one.
dialog_name() { for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do [ "$w" = "$window" ] || xdotool getwindowname "$w"; done; }
dialog_up() { [ -n "$(dialog_name)" ]; }
window_up() { window=$(xdotool search --onlyvisible --name '^Tintwright' 2>/dev/null | head -n 1); [ -n "$window" ]; }

mkdir "$work/home"
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ru_RU.UTF-8 HOME="$work/home" "$program" 2>"$work/stderr" &
app=$!
eventually window_up || fail "no window appeared: $(cat "$work/stderr")"
[ "$(xdotool getwindowname "$window")" = "Tintwright 3.097" ] || fail "the caption is '$(xdotool getwindowname "$window")'"
xdotool mousemove --window "$window" 52 108 click 1  # the start colour's button, through its swatch
eventually dialog_up || fail "no colour dialog appeared"
title=$(dialog_name)
# Cyrillic: not ASCII.
LC_ALL=C grep -q '[^ -~]' <<<"$title" || fail "the colour dialog's title is '$title'"
echo "ok: under ru_RU.UTF-8 the colour dialog is titled '$title' and the caption stays Tintwright 3.097"
