# What the tool's tests at a real terminal share: tmux runs an interactive bash on a server of
# its own ($socket), keys are sent to it and its screen is read back. Sourced after helpers.sh.

term() { tmux -L "$socket" "$@"; }

# A terminal of $1 columns and $2 rows, its size kept as set, with a plain prompt.
start_terminal() {
  term -f /dev/null new-session -d -x "$1" -y "$2" "env -i PATH=$PATH TERM=xterm-256color bash --norc --noprofile -i"
  term set-option -g status off
  term set-option -g window-size manual
  term send-keys "PS1='$ '; clear" Enter
}

# Unlike the window tests, one failure does not end the run: the terminal's state after each
# step is worth seeing.
fail() {
  echo "FAIL: $*"
  term capture-pane -p | sed 's/^/  | /'
  failures=$((failures + 1))
}
screen() { term capture-pane -p; }
shows() { screen | grep -qF -- "$1"; }
# Whether a line of the screen starts with text (the program's own line, not the command's).
starts() { screen | grep -q "^$1"; }
cursor_shown() { [ "$(term display-message -p '#{cursor_flag}')" = 1 ]; }
cursor_hidden() { [ "$(term display-message -p '#{cursor_flag}')" = 0 ]; }
# Types a command line and Enter, after clearing the screen and its history.
type_line() {
  term send-keys "clear" Enter
  eventually sh -c "[ \"\$(tmux -L $socket capture-pane -p | grep -c .)\" -le 1 ]" || true
  term clear-history
  term send-keys -l "$1"
  term send-keys Enter
}
