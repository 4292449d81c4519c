#!/usr/bin/env bash
# A run that defines custom colours leaves an empty home folder empty, and the next run
# starts with empty custom colour slots.
set -euo pipefail
run=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home QT_QPA_PLATFORM=offscreen
"$run" define
left=$(find "$home" -mindepth 1)
if [ -n "$left" ]; then
  echo "the run left files behind:"; echo "$left"; exit 1
fi
"$run" check
echo "1 passed, 0 failed"
