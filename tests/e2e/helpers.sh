# shellcheck shell=bash
# What the end-to-end tests share; each sources it after `set -euo pipefail`, and it only
# defines. A window test keeps its files in $work and the program's standard error in
# $work/stderr, and holds the program in $app and the window manager (or compositor) in $wm
# while they run.

# Runs COMMAND... on an X display of its own, telling it so by TINTWRIGHT_E2E_DISPLAY=1.
# -a takes the first free number from -n on, and scripts that all start from the same number
# race for it. -noreset: a server resets when its last client leaves, and refuses whoever
# connects meanwhile.
on_own_display() {
  xvfb-run -n $((100 + RANDOM % 3000)) -a -s "-noreset -screen 0 800x400x24" env TINTWRIGHT_E2E_DISPLAY=1 "$@"
}

# The EXIT trap: ends the program, the window manager and any PID given, and removes $work.
# A kill that finds its process gone must not turn a pass into a failure.
cleanup() {
  local pid
  for pid in ${app:-} ${wm:-} "$@"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# Ends the test as failed, with what the program said: the last of its standard error, but
# for the protocol lines WAYLAND_DEBUG writes there, which begin with '['.
fail() {
  echo "FAIL: $*"
  local said
  said=$(grep -v '^\[' "$work/stderr" 2>/dev/null | tail -n 40) || true
  [ -z "$said" ] || printf "the program's standard error:\n%s\n" "$said"
  exit 1
}

# Waits up to thirty seconds for a command to succeed: the machine may be busy.
eventually() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}

# The first visible window whose name matches, or nothing.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# Succeeds once a window whose name matches is visible, leaving it in $window.
window_up() { window=$(visible_window "$1"); [ -n "$window" ]; }

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Starts openbox, in a home folder of its own, and waits until it manages the display.
start_window_manager() {
  HOME=$work/wm openbox >"$work/wm.log" 2>&1 &
  wm=$!
  eventually wm_ready || fail "no window manager on display $DISPLAY: $(cat "$work/wm.log")"
}
