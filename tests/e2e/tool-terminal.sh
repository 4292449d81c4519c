#!/usr/bin/env bash
# tintwright-markup at a real terminal, as a person uses it: tmux runs an interactive bash on a
# server of its own, keys are sent to it and its screen read back, cell by cell with their
# colours. --play hides the cursor while a line plays and leaves the line on the screen in the
# colours the still line has; Ctrl+C ends it with status 130 and SIGTERM with 143, the cursor
# shown again both times; Ctrl+Z shows it before the tool stops and fg hides it again. A run
# streaming ansi stopped by Ctrl+C leaves the shell's next line uncoloured. A text's own control
# characters, coloured in any format, neither set the title nor clear the screen. --format auto
# follows TERM and NO_COLOR, and writes the letters alone to a pipe.
# Usage: tool-terminal.sh TOOL
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/terminal.sh"
tool=$(realpath "$1")
socket=tintwright-test-$$
failures=0
trap 'term kill-server 2>/dev/null || true' EXIT
start_terminal 100 30

# The tool's process: the shell's child that runs it.
tool_pid() { pgrep -P "$(term display-message -p '#{pane_pid}')" -f "$tool" | head -n 1; }

eventually shows '$' || fail "no prompt"

# The last line of the screen that holds text, but for the command lines that name it, with
# its colours: captured alone, so that tmux writes every attribute its first cell has.
coloured_line() {
  local number
  number=$(screen | grep -nF -- "$1" | grep -v ':\$ ' | tail -n 1 | cut -d: -f1)
  [ -z "$number" ] || term capture-pane -p -e -S $((number - 1)) -E $((number - 1))
}

# Played, then left as the still line is written: cell for cell the same colours.
played_still() {
  local text='Hello, moving world' played still
  type_line "'$tool' --play=2 --delay=40 --preset=rainbow '$text'; echo \"rc=\$?\""
  eventually cursor_hidden || { fail "the cursor is not hidden while the line plays"; return; }
  eventually starts 'rc=' || { fail "the play did not end"; return; }
  starts 'rc=0' || { fail "play ended with another status than 0"; return; }
  cursor_shown || { fail "the cursor is hidden after the play"; return; }
  played=$(coloured_line "$text")
  type_line "'$tool' --format=ansi --preset=rainbow '$text'"
  eventually starts "$text" || { fail "no still line"; return; }
  still=$(coloured_line "$text")
  [ -n "$played" ] && [ "$played" = "$still" ] || { fail "the played line's colours are not the still line's:
  $(printf '%s' "$played" | cat -v)
  $(printf '%s' "$still" | cat -v)"; return; }
  echo "ok: played, then left in the still line's colours"
}

# Ctrl+C: status 130, the cursor shown. The shell gives up the rest of a command line whose
# command Ctrl+C ended, so the status is asked for after it.
interrupted() {
  type_line "'$tool' --play=100 --delay=30 'Stop me'"
  eventually cursor_hidden || { fail "the cursor is not hidden while the line plays"; return; }
  term send-keys C-c
  term send-keys 'echo "rc=$?"' Enter
  eventually starts 'rc=' || { fail "Ctrl+C did not end the play"; return; }
  starts 'rc=130' || { fail "Ctrl+C ended the play with another status than 130"; return; }
  cursor_shown || { fail "the cursor is hidden after Ctrl+C"; return; }
  echo "ok: Ctrl+C ends the play with 130, the cursor shown"
}

# SIGTERM: status 143, the cursor shown.
terminated() {
  local pid
  type_line "'$tool' --play=100 --delay=30 'Terminate me'; echo \"rc=\$?\""
  eventually cursor_hidden || { fail "the cursor is not hidden while the line plays"; return; }
  pid=$(tool_pid)
  [ -n "$pid" ] && kill -TERM "$pid"
  eventually starts 'rc=' || { fail "SIGTERM did not end the play"; return; }
  starts 'rc=143' || { fail "SIGTERM ended the play with another status than 143"; return; }
  cursor_shown || { fail "the cursor is hidden after SIGTERM"; return; }
  echo "ok: SIGTERM ends the play with 143, the cursor shown"
}

# Ctrl+Z: the cursor shown while stopped; fg: hidden again, and the play goes on.
suspended() {
  type_line "'$tool' --play=100 --delay=30 'Suspend me'"
  eventually cursor_hidden || { fail "the cursor is not hidden while the line plays"; return; }
  term send-keys C-z
  eventually shows 'Stopped' || { fail "Ctrl+Z did not stop the tool"; return; }
  cursor_shown || { fail "the cursor is hidden while the tool is stopped"; return; }
  term send-keys "fg" Enter
  eventually cursor_hidden || { fail "the cursor is not hidden again after fg"; return; }
  term send-keys C-c
  eventually cursor_shown || { fail "the cursor is hidden after Ctrl+C"; return; }
  echo "ok: Ctrl+Z shows the cursor, fg hides it again"
}

# A line streamed in ansi, underlined, stopped by Ctrl+C halfway: the next line is plain.
streamed() {
  local plain after
  type_line "echo plain-line"
  eventually starts 'plain-line' || { fail "no line from echo"; return; }
  plain=$(coloured_line 'plain-line')
  type_line "tr '\\0' x </dev/zero | '$tool' --format=ansi --underline --bold"
  sleep 1
  term send-keys C-c
  sleep 0.5
  term send-keys "echo plain-line" Enter
  eventually starts 'plain-line' || { fail "no line from echo after the stream"; return; }
  after=$(coloured_line 'plain-line')
  [ -n "$plain" ] && [ "$after" = "$plain" ] || { fail "the line after the stream is not plain:
  $(printf '%s' "$after" | cat -v)
  $(printf '%s' "$plain" | cat -v)"; return; }
  echo "ok: a stream stopped by Ctrl+C leaves the next line plain"
}

# A text that would set the terminal's title and clear its screen, piped through a format whose
# letters go to a pipe as they are: at the terminal they are drawn, and neither happens. font
# puts a tag after each letter, which breaks the sequences; minimessage-gradient writes the
# letters one after another, whole sequences.
hostile() {
  local format=$1 title
  term select-pane -T before
  type_line "printf 'Hello \\033]2;PWNED\\007\\033[2J world\\n' | '$tool' --format=$format; echo \"rc=\$?\""
  eventually starts 'rc=' || { fail "$format: the hostile text was not coloured"; return; }
  starts 'rc=0' || { fail "$format: the hostile text ended with another status than 0"; return; }
  title=$(term display-message -p '#{pane_title}')
  [ "$title" = before ] || { fail "$format: the text set the terminal's title: $title"; return; }
  shows "printf 'Hello" || { fail "$format: the text cleared the screen"; return; }
  echo "ok: $format: a text's OSC and clear sequences leave the title and the screen as they were"
}

# --format auto reads the shell's environment: its TERM=xterm-256color gives 256 colours,
# NO_COLOR the letters alone, and a pipe the letters alone too, --bold and all.
automatic() {
  local coloured plain uncoloured
  type_line "'$tool' --format auto --bold auto-word"
  # The tool's own line, not the command's, which holds the word too.
  eventually starts 'auto-word' || { fail "auto: no line"; return; }
  coloured=$(coloured_line 'auto-word')
  [[ "$coloured" == *'38;5;196'* ]] || { fail "auto: not the 256 colours of TERM=xterm-256color:
  $(printf '%s' "$coloured" | cat -v)"; return; }
  type_line "echo auto-none"
  eventually starts 'auto-none' || { fail "auto: no line from echo"; return; }
  plain=$(coloured_line 'auto-none')
  type_line "NO_COLOR=1 '$tool' --format auto --bold auto-none"
  eventually starts 'auto-none' || { fail "auto: no line with NO_COLOR"; return; }
  uncoloured=$(coloured_line 'auto-none')
  [ -n "$plain" ] && [ "$uncoloured" = "$plain" ] || { fail "auto: NO_COLOR's line is not plain:
  $(printf '%s' "$uncoloured" | cat -v)"; return; }
  type_line "echo \"bytes=\$('$tool' --format auto --bold xy | wc -c) rc=\$?\""
  eventually starts 'bytes=' || { fail "auto: nothing through the pipe"; return; }
  starts 'bytes=3 rc=0' || { fail "auto: a pipe took codes or refused --bold"; return; }
  echo "ok: --format auto gives TERM's colours, and the letters alone with NO_COLOR and to a pipe"
}

eventually shows '$' || fail "no prompt"
automatic
hostile font
hostile minimessage-gradient
played_still
interrupted
terminated
suspended
streamed

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
