#!/usr/bin/env bash
# Terminal programs' output recoloured in place, read back off a real terminal: tmux shows each
# input directly, then recoloured by --recolour in ansi, ansi256, ansi16 and plain, and every
# cell of the screen holds the same character each time; only the colours differ. The inputs: a
# system summary that moves its cursor up to write beside its logo (recorded once, since it
# differs from machine to machine), a rainbow banner, a banner coloured by a colouriser, ls in
# columns and grep's matches. With --repeat 30 --shift 2 one diagonal runs across the logo and
# the text beside it: every two letters whose column plus twice their row are the same have one
# colour. An input that hides the cursor and turns auto-wrap off leaves both on, also when
# Ctrl+C stops the run.
# Usage: recolour-in-place.sh TOOL
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/terminal.sh"
tool=$(realpath "$1")
here=$(realpath "$(dirname "$0")")
socket=tintwright-in-place-$$
work=$(mktemp -d)
failures=0
trap 'term kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

colouriser=$(command -v lolcat || echo /usr/games/lolcat)
cp "$here/in-place/neofetch.out" "$work/summary"
toilet --gay 'Tintwright' > "$work/rainbow"
figlet -w 100 'in place' | "$colouriser" -f > "$work/colourised"
mkdir "$work/folder" && (cd "$work/folder" && touch a.txt b.sh c.tar.gz d && chmod +x b.sh && mkdir e f && ln -s a.txt g)
(cd "$work/folder" && ls -C -w 100 --color=always) > "$work/ls"
printf 'one line\nthe second line\nline three, line\n' | grep --color=always line > "$work/grep"
printf '\033[?25l\033[?7lhidden cursor, no wrap' > "$work/hiding"

start_terminal 100 40
eventually sh -c "tmux -L $socket capture-pane -p | grep -q '^\\$'" || { echo "FAIL: no prompt"; exit 1; }

# Shows a command's output on a cleared screen, the command line the same length each time,
# and prints the screen's cells (with their colours with -e) but for the command's own line.
show() {
  local flag=$1 mode=$2 input=$3
  printf '%s\n' "$mode" > "$work/mode"
  term send-keys "clear; sh $work/run $input; printf '\\n:E''ND:\\n'" Enter
  eventually sh -c "tmux -L $socket capture-pane -p | grep -q '^:END:'" || fail "$input did not end"
  term capture-pane -p $flag | tail -n +2
}
cat > "$work/run" <<RUN
case \$(cat "$work/mode") in
  cat) cat "\$1" ;;
  *) "$tool" \$(cat "$work/mode") --recolour < "\$1" ;;
esac
RUN

for input in summary rainbow colourised ls grep; do
  shown=$(show "" cat "$work/$input")
  for format in ansi ansi256 ansi16 plain; do
    recoloured=$(show "" "--format $format" "$work/$input")
    if [ "$recoloured" != "$shown" ]; then
      fail "$input in $format: the cells differ"
      diff <(printf '%s\n' "$shown") <(printf '%s\n' "$recoloured") | head -n 20 | sed 's/^/  | /' || true
    fi
  done
  echo "ok: $input recoloured in place, every cell the same"
done

# One diagonal: the colour of each letter's cell by column + 2 row.
show -e "--format ansi --repeat 30 --shift 2" "$work/summary" > "$work/diagonal"
python3 - "$work/diagonal" <<'PY' || fail "the summary's colours are not one diagonal"
import re, sys
colour_of = {}
for row, line in enumerate(open(sys.argv[1], encoding="utf-8").read().split("\n")):
    colour, column = None, 0
    for code, letter in re.findall(r"\x1b\[([0-9;:]*)m|(.)", line):
        if not letter:
            fields = code.split(";")
            if fields[:2] == ["38", "2"]:
                colour = tuple(fields[2:5])
            elif code in ("", "0", "39"):
                colour = None
            continue
        if letter != " " and colour is not None and not line.startswith(":END:"):
            key = column + 2 * row
            if colour_of.setdefault(key, colour) != colour:
                sys.exit(f"row {row} column {column}: {colour}, not {colour_of[key]}")
        column += 1
if len(colour_of) < 40:
    sys.exit(f"only {len(colour_of)} diagonals coloured")
PY
echo "ok: one diagonal across the logo and the text beside it"

show "" "--format ansi" "$work/hiding" > /dev/null
[ "$(term display-message -p '#{cursor_flag}')" = 1 ] || fail "the cursor is left hidden"
term send-keys "clear; printf '%0120d\\n' 0" Enter
eventually sh -c "tmux -L $socket capture-pane -p | grep -q '^00000'" || fail "no line printed"
term capture-pane -p | grep -q '^0\{20\}$' || fail "auto-wrap is left off"
echo "ok: the cursor shown and auto-wrap on again"

# Stopped by Ctrl+C while the input has the cursor hidden and auto-wrap off: both on again, in
# plain too, which writes no colour of its own.
for format in ansi plain; do
  term send-keys "clear; { printf '\\033[?25l\\033[?7lstopped\\n'; sleep 30; } | '$tool' --format $format --recolour" Enter
  eventually sh -c "tmux -L $socket capture-pane -p | grep -q '^stopped'" || fail "$format: the stopped run wrote nothing"
  eventually sh -c "[ \"\$(tmux -L $socket display-message -p '#{cursor_flag}')\" = 0 ]" || fail "$format: the cursor was not hidden"
  term send-keys C-c
  eventually sh -c "[ \"\$(tmux -L $socket display-message -p '#{cursor_flag}')\" = 1 ]" || fail "$format: Ctrl+C left the cursor hidden"
  term send-keys "clear; printf '%0120d\\n' 0" Enter
  eventually sh -c "tmux -L $socket capture-pane -p | grep -q '^00000'" || fail "$format: no line printed after the stop"
  term capture-pane -p | grep -q '^0\{20\}$' || fail "$format: Ctrl+C left auto-wrap off"
  echo "ok: $format stopped by Ctrl+C, the cursor shown and auto-wrap on again"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
