#!/usr/bin/env bash
# Under a Russian locale, Qt's own dialogs speak Russian while the window keeps its own texts:
# the colour dialog's title is Qt's translation of "Select Color", the caption stays
# "Tintwright 3.097". Usage: qt-texts-translated.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
program=$(realpath "$1")
if [ "${TINTWRIGHT_E2E_DISPLAY:-}" != 1 ]; then
  on_own_display "$0" "$@"
  exit
fi
work=$(mktemp -d)
app=
trap cleanup EXIT
# The name of the program's visible windows but the main one.
dialog_name() { for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do [ "$w" = "$window" ] || xdotool getwindowname "$w"; done; }
dialog_up() { [ -n "$(dialog_name)" ]; }

mkdir "$work/home"
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ru_RU.UTF-8 HOME="$work/home" "$program" 2>"$work/stderr" &
app=$!
eventually window_up '^Tintwright' || fail "no window appeared"
[ "$(xdotool getwindowname "$window")" = "Tintwright 3.097" ] || fail "the caption is '$(xdotool getwindowname "$window")'"
xdotool mousemove --window "$window" 52 108 click 1  # the start colour's button, through its swatch
eventually dialog_up || fail "no colour dialog appeared"
title=$(dialog_name)
# Cyrillic: not ASCII.
LC_ALL=C grep -q '[^ -~]' <<<"$title" || fail "the colour dialog's title is '$title'"
echo "ok: under ru_RU.UTF-8 the colour dialog is titled '$title' and the caption stays Tintwright 3.097"
