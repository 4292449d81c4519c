#!/usr/bin/env bash
# Started where there is no display, the program says so in one line, with advice that fits
# however it was started: xvfb-run -a and the command as it was given, quoted for a shell.
# Usage: start-without-display.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Runs the program from folder FROM under the name COMMAND (its argv[0]), without any
# display; checks the status, the one line and that the advice, read by the shell, names a
# file that is the program.
check() {
  local from=$1 command=$2 status=0
  (cd "$from" && unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM && exec -a "$command" "$program") \
    >"$work/out" 2>"$work/err" || status=$?
  local line advice
  line=$(cat "$work/err")
  advice=${line#tintwright: no display to open the window on; start it in a desktop session, or without one: }
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] || [ "$advice" = "$line" ]; then
    echo "FAIL: started as '$command': status $status, said '$line'"
    failures=$((failures + 1))
    return
  fi
  eval "set -- $advice"
  if [ "$#" -ne 3 ] || [ "$1 $2" != "xvfb-run -a" ] || ! (cd "$from" && [ "$(realpath "$(command -v "$3")")" = "$program" ]); then
    echo "FAIL: started as '$command', the advice '$advice' does not start it"
    failures=$((failures + 1))
    return
  fi
  echo "ok: started as '$command', it advises: $advice"
}

mkdir -p "$work/bin" "$work/it's here"
ln -s "$program" "$work/bin/tintwright"
ln -s "$program" "$work/it's here/tintwright"
check "$work" "$program"
check "$work/bin" ./tintwright
check "$work" "it's here/tintwright"
PATH="$work/bin:$PATH" check "$work" tintwright
[ "$failures" -eq 0 ] || exit 1
