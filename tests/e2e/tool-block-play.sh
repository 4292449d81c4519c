#!/usr/bin/env bash
# tintwright-markup --play on lines piped in, at a real terminal: tmux runs an interactive bash
# on a server of its own, the window's size set by hand, and the screen is read back cell by
# cell with its colours. Lines that end play as one block: while the cursor is hidden, every
# line is on the screen and a --repeat/--shift diagonal runs straight through the block, frame
# after frame, then the block is left in the still lines' colours. A window that shrinks and
# grows again while a long line or a block plays leaves each line on the screen (and in its
# history) once. Ctrl+Z, fg and Ctrl+C leave the terminal as they do for a line.
# Usage: tool-block-play.sh TOOL
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/terminal.sh"
tool=$(realpath "$1")
socket=tintwright-block-$$
work=$(mktemp -d)
failures=0
trap 'term kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
start_terminal 80 24

sized() { [ "$(term display-message -p '#{pane_width}x#{pane_height}')" = "$1" ]; }
resize() {
  term resize-window -x "${1%x*}" -y "${1#*x}"
  eventually sized "$1" || fail "the window did not take the size $1"
}
# How many lines of the screen and its history, wrapped rows joined, hold the text given.
times_shown() { term capture-pane -p -J -S - | grep -cF -- "$1" || true; }

# The rows of the screen that hold nothing but the block's letter, each as its cells' colours;
# succeeds where there are as many as the block's lines and where the diagonal holds: a cell
# takes the colour of the cell one column left of it on the row below (--shift 1). Leaves the
# first row's colours in $work/first.
diagonal() {
  term capture-pane -p -e >"$work/capture"
  python3 - "$work/capture" "$1" "$2" >"$work/first" <<'EOF'
import re, sys
path, rows, letter = sys.argv[1], int(sys.argv[2]), sys.argv[3]
# tmux carries the colours from one row on to the next.
block, colour = [], None
for line in open(path, encoding="utf-8").read().split("\n"):
    cells = []
    for code, char in re.findall(r"\x1b\[([0-9;:]*)m|(.)", line):
        if char:
            cells.append((char, colour))
            continue
        numbers = [int(n) if n else 0 for n in re.split("[;:]", code)]
        while numbers:
            n = numbers.pop(0)
            if n in (0, 39):
                colour = None
            elif n == 38 and numbers[:1] == [2]:
                colour, numbers = tuple(numbers[1:4]), numbers[4:]
            elif n == 38 and numbers[:1] == [5]:
                colour, numbers = numbers[1], numbers[2:]
    text = "".join(c for c, _ in cells)
    if text and text == letter * len(text) and all(c is not None for _, c in cells):
        block.append([c for _, c in cells])
if len(block) != rows:
    sys.exit(1)
for upper, lower in zip(block, block[1:]):
    if any(upper[j + 1] != lower[j] for j in range(len(lower) - 1)):
        sys.exit(1)
print(block[0])
EOF
}

eventually shows '$' || fail "no prompt"

# Whether the block's first row has moved from the colours $first, the diagonal still straight.
moved() { diagonal "$@" && [ "$(cat "$work/first")" != "$first" ]; }
# Whether the screen differs from $before.
changed() { [ "$(term capture-pane -p -e)" != "$before" ]; }
# Waits for the next frame to be on the screen. Output that a terminal has not read yet when it
# reflows its lines is drawn at a width the tool could not know of: each resize waits for a
# frame just drawn, the next one a long delay away.
frame_drawn() {
  before=$(term capture-pane -p -e)
  eventually changed || fail "no frame drawn"
}

# Four lines of one letter, a diagonal over them: all of them move at once.
as_one() {
  local rows=4 still
  for _ in $(seq $rows); do printf '%s\n' "##############################"; done >"$work/block"
  type_line "'$tool' --play=3 --delay=50 --repeat=8 --shift=1 <'$work/block'; echo \"rc=\$?\""
  eventually cursor_hidden || { fail "the cursor is not hidden while the block plays"; return; }
  eventually diagonal $rows '#' || { fail "the block is not on the screen whole, its diagonal straight"; return; }
  cursor_hidden || { fail "the block did not play"; return; }
  first=$(cat "$work/first")
  # The first line moves on while the others do: they play together, not one after another.
  eventually moved $rows '#' ||
    { fail "the first line does not move with the others, the diagonal straight"; return; }
  cursor_hidden || { fail "the block stopped before its first line moved"; return; }
  eventually starts 'rc=' || { fail "the block did not end"; return; }
  starts 'rc=0' || { fail "the block ended with another status than 0"; return; }
  cursor_shown || { fail "the cursor is hidden after the block"; return; }
  diagonal $rows '#' || { fail "the still block is not whole"; return; }
  first=$(cat "$work/first")
  type_line "'$tool' --format=ansi --repeat=8 --shift=1 <'$work/block'"
  eventually diagonal $rows '#' || { fail "no still block"; return; }
  still=$(cat "$work/first")
  [ "$first" = "$still" ] || { fail "the played block is not left in the still colours"; return; }
  echo "ok: a block plays as one, its diagonal straight, and is left still"
}

# A line of 300 letters at 80x24, the window shrunk to 20x6 while it plays, where it takes 15
# rows, and grown back: the line stops where it stands, and is on the screen once.
shrunk_line() {
  local line
  line=$(printf '%s' "<$(printf 'a%.0s' $(seq 298))>")
  printf '%s\n' "$line" >"$work/line"
  type_line "'$tool' --play=100 --delay=400 <'$work/line'; echo \"rc=\$?\""
  eventually cursor_hidden || { fail "the cursor is not hidden while the line plays"; return; }
  frame_drawn
  resize 20x6
  eventually starts 'rc=' || { fail "the line went on playing on a screen too small for it"; return; }
  resize 80x24
  eventually cursor_shown || { fail "the cursor is hidden after the line"; return; }
  [ "$(times_shown "$line")" = 1 ] || { fail "the line is not shown once, but $(times_shown "$line") times"; return; }
  echo "ok: a line the window shrinks under stops where it stands, shown once"
}

# A block whose first line wraps, the window shrunk and grown back at once while it plays,
# which tmux passes on a moment apart: it plays on, and each line is shown once.
shrunk_block() {
  local line
  {
    printf 'START%sEND\n' "$(printf 'abcdefghij%.0s' $(seq 15))"
    for k in 1 2 3 4; do printf 'line%s %s end%s\n' $k "$(printf '#%.0s' $(seq 40))" $k; done
  } >"$work/wide"
  type_line "'$tool' --play=100 --delay=400 --repeat=10 --shift=2 <'$work/wide'"
  eventually cursor_hidden || { fail "the cursor is not hidden while the block plays"; return; }
  frame_drawn
  term resize-window -x 40 -y 24
  term resize-window -x 80 -y 24
  eventually sized 80x24 || { fail "the window did not grow back"; return; }
  before=$(term capture-pane -p -e)
  eventually changed ||
    { fail "the block does not play on once the window has settled"; return; }
  term send-keys C-c
  term send-keys 'echo "rc=$?"' Enter
  eventually starts 'rc=' || { fail "Ctrl+C did not end the block"; return; }
  starts 'rc=130' || { fail "Ctrl+C ended the block with another status than 130"; return; }
  cursor_shown || { fail "the cursor is hidden after Ctrl+C"; return; }
  while IFS= read -r line; do
    [ "$(times_shown "$line")" = 1 ] || { fail "\"$line\" is shown $(times_shown "$line") times"; return; }
  done <"$work/wide"
  echo "ok: a block the window shrinks and grows under plays on, each line shown once"
}

# Ctrl+Z shows the cursor while a block is stopped, fg hides it again, Ctrl+C shows it.
suspended() {
  for _ in 1 2 3; do printf 'Suspend me\n'; done >"$work/three"
  type_line "'$tool' --play=100 --delay=30 <'$work/three'"
  eventually cursor_hidden || { fail "the cursor is not hidden while the block plays"; return; }
  term send-keys C-z
  eventually shows 'Stopped' || { fail "Ctrl+Z did not stop the tool"; return; }
  cursor_shown || { fail "the cursor is hidden while the tool is stopped"; return; }
  term send-keys "fg" Enter
  eventually cursor_hidden || { fail "the cursor is not hidden again after fg"; return; }
  term send-keys C-c
  term send-keys 'echo "rc=$?"' Enter
  eventually starts 'rc=' || { fail "Ctrl+C did not end the block"; return; }
  starts 'rc=130' || { fail "Ctrl+C ended the block with another status than 130"; return; }
  cursor_shown || { fail "the cursor is hidden after Ctrl+C"; return; }
  echo "ok: Ctrl+Z, fg and Ctrl+C leave the cursor as they should while a block plays"
}

as_one
shrunk_line
shrunk_block
suspended

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
