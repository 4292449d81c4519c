#!/usr/bin/env bash
# Tintwright used as a person would: the real program on a real X display (Xvfb) under a
# real window manager, typed at with xdotool, its clipboard read with xclip, its window
# photographed with ImageMagick. Usage: window-e2e.sh PROGRAM [SCREENSHOT.png]
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
program=$(realpath "$1")
screenshot=${2:-}
if [ "${TINTWRIGHT_E2E_DISPLAY:-}" != 1 ]; then
  on_own_display "$0" "$@"
  exit
fi

work=$(mktemp -d)
app=
wm=
trap cleanup EXIT
checks=0
pass() { checks=$((checks + 1)); echo "ok: $*"; }

selection_is() { [ "$(xclip -o -selection "$1" 2>/dev/null)" = "$2" ]; }
clipboard_is() { selection_is clipboard "$1"; }
# Puts text on the X selection named and waits until it is there: xclip's first process
# ends before the server has heard it take the selection, so a key pressed at once could
# still paste what was there before. Read back, text loses its trailing line breaks.
offer() {
  printf '%s' "$2" | xclip -selection "$1" 2>/dev/null  # xclip stays to serve it, and would complain when the display goes
  eventually selection_is "$1" "$(printf '%s' "$2")" || fail "the $1 selection never held '$2'"
}
# How many pixels of COLOUR lie in the window's client area rectangle W H X Y.
pixels() {
  import -window "$window" "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage txt:- | grep -ci "$5" || true
}

# How many rows of the window's client area rectangle W H X Y hold a pixel darker than a
# light background (the strip's light yellow included): the rows of ink of what is drawn there.
ink_rows() {
  import -window "$window" "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -threshold 87% -scale "1x$4!" txt:- |
    grep -v '^#' | grep -vc '#FFFFFF' || true
}

# Succeeds once COMMAND's count compares to N as OP does (-eq, -lt, -ge): measured anew on each try.
counts() { local op=$1 n=$2; shift 2; [ "$("$@")" "$op" "$n" ]; }
no_window() { [ -z "$(visible_window "$1")" ]; }

start_window_manager

mkdir -p "$work/home"
# Qt's own options on the command line change nothing: the program reads no arguments.
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config "$program" -reverse -style windows 2>"$work/stderr" &
app=$!
eventually window_up '^Tintwright' || fail "no window appeared"
[ "$(xdotool getwindowname "$window")" = "Tintwright 3.097" ] || fail "caption is '$(xdotool getwindowname "$window")'"
pass "the window opens with the caption Tintwright 3.097"
for property in WM_ICON_NAME _NET_WM_ICON_NAME; do
  xprop -id "$window" "$property" | grep -qF "= \"Tintwright '97\"" || fail "$(xprop -id "$window" "$property")"
done
pass "its icon name, which taskbars may show, is the title Tintwright '97"
[ "$(pixels 8 96 32 25 '#FFFF00')" -gt 10 ] || fail "the start hand is not left of its swatch"
pass "-reverse and -style leave the window as it is"
xdotool windowactivate --sync "$window"
# One window of the program's own: no dialog has opened.
one_window() { [ "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -eq 1 ]; }

# Capitals with marks: a clear row between the text box's frame and the highest mark, and
# their 14 rows of ink whole beside an emoji and CJK letters, in the box and on the strip.
# Pasted: typing them would have xdotool remap keys, which races with the program.
offer clipboard 'ЙÅ 🎄 漢字'
xdotool key ctrl+v
eventually counts -lt 511 pixels 9 10 511 1 '#FFFFFF' || fail "no marks drawn on the text box's top rows"
[ "$(pixels 9 9 511 1 '#FFFFFF')" -eq 511 ] || fail "a mark touches the text box's frame"
pass "the breve of Й and the ring of Å stay clear of the frame"
[ "$(ink_rows 11 9 20 19)" -eq 14 ] || fail "Й and Å have $(ink_rows 11 9 20 19) rows of ink in the text box, not 14"
xdotool key Return
eventually counts -eq 14 ink_rows 11 42 20 21 || fail "Й and Å have $(ink_rows 11 42 20 21) rows of ink on the strip, not 14"
pass "beside an emoji and CJK letters Й and Å keep their 14 rows of ink, on the strip too"
xdotool mousemove --window "$window" 485 108 click 1
eventually counts -ge 10600 pixels 10 42 509 21 '#FFFF80' || fail "Clear left letters on the strip"
xdotool mousemove --window "$window" 480 18 click 1
xdotool key ctrl+a

# Type, press Enter: the markup reaches the real clipboard, the letters the strip.
xdotool type --delay 40 'ab'
xdotool key Return
eventually clipboard_is '<font color=FF0000>a</font><font color=0000FF>b</font>' || fail "clipboard holds '$(xclip -o -selection clipboard)'"
pass "Enter puts the markup on the clipboard"
[ "$(pixels 11 43 10 19 '#FF0000')" -gt 5 ] || fail "no red letter at 3 on the strip"
[ "$(pixels 21 43 10 19 '#0000FF')" -gt 5 ] || fail "no blue letter at 13 on the strip"
[ "$(pixels 10 42 509 21 '#FFFF80')" -gt 9000 ] || fail "the strip is not light yellow"
pass "the strip shows a in red and b in blue on light yellow"
[ -n "$screenshot" ] && import -frame -window "$window" "$screenshot"

# Clear, clicked with the mouse where the button is.
strip_clear() { [ "$(pixels 10 42 509 21 '#FFFF80')" -ge 10600 ]; }
click_clear() { xdotool mousemove --window "$window" 485 108 click 1; eventually strip_clear || fail "Clear left letters on the strip"; }
click_clear
clipboard_is '<font color=FF0000>a</font><font color=0000FF>b</font>' || fail "Clear changed the clipboard"
pass "Clear empties the strip and leaves the clipboard"

# Clear has disabled itself and the focus rests on no control: Enter presses OK.
offer clipboard held
xdotool key Return
eventually clipboard_is '<font color=FF0000>a</font><font color=0000FF>b</font>' || fail "Enter after Clear left '$(xclip -o -selection clipboard)'"
one_window || fail "Enter after Clear opened a window"
pass "Enter after a click on Clear colours the text again"

# OK clicked with the mouse has disabled itself: Enter then does nothing. Typing into the
# text box afterwards shows Enter was handled, and no dialog took the keys.
click_clear
xdotool mousemove --window "$window" 373 108 click 1
eventually clipboard_is '<font color=FF0000>a</font><font color=0000FF>b</font>' || fail "OK clicked left '$(xclip -o -selection clipboard)'"
offer clipboard held
xdotool key Return
xdotool mousemove --window "$window" 480 18 click 1
xdotool type --delay 40 'c'
eventually counts -lt 90 pixels 33 10 6 17 '#FFFFFF' || fail "typing after Enter did not reach the text box"
one_window || fail "Enter after OK opened a window"
clipboard_is held || fail "Enter after OK changed the clipboard"
strip_clear && fail "Enter after OK cleared the strip"
pass "Enter after a click on OK does nothing"
click_clear

# A start colour chosen in the real dialog, by keyboard, reaches the next markup. The click
# lands on the swatch, which hands it to its button.
xdotool mousemove --window "$window" 52 108 click 1
main=$window
eventually window_up 'Select Color' || fail "no colour dialog appeared"
xdotool windowactivate --sync "$window"
window=$main
xdotool key alt+h ctrl+a
xdotool type --delay 40 '#00ff00'
xdotool key Return
eventually no_window 'Select Color' || fail "the colour dialog stayed open"
[ "$(pixels 40 103 25 11 '#00FF00')" -gt 20 ] || fail "the start swatch did not turn green"
xdotool mousemove --window "$window" 100 18 click 1
xdotool key Return
eventually clipboard_is '<font color=00FF00>a</font><font color=008080>b</font><font color=0000FF>c</font>' || fail "clipboard holds '$(xclip -o -selection clipboard)'"
pass "a colour chosen in the dialog reaches the markup"

# A middle-click pastes the X selection, up to its first line break.
click_clear
xdotool mousemove --window "$window" 100 18 click 1
xdotool key ctrl+a BackSpace
# Ctrl+A makes the program take the selection with the old text; once the box is empty it
# has, and the selection offered next stays.
eventually counts -eq 340 pixels 24 10 20 17 '#FFFFFF' || fail "Ctrl+A and Backspace left letters in the text box"
offer primary $'xy\nzz\n'
xdotool mousemove --window "$window" 100 18 click 2
xdotool key Return
eventually clipboard_is '<font color=00FF00>x</font><font color=0000FF>y</font>' || fail "clipboard holds '$(xclip -o -selection clipboard)'"
pass "a middle-click paste keeps what comes before the line break"

# Alt+F4 ends the program, asking nothing, with status 0.
xdotool key alt+F4
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
pass "Alt+F4 ends the program with status 0"
[ -z "$(find "$work/home" -mindepth 1)" ] || fail "the program left files: $(find "$work/home" -mindepth 1)"
pass "the program wrote nothing in its home folder"
echo "$checks passed, 0 failed"
