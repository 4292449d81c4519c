#!/usr/bin/env bash
# Text coloured by a terminal colouriser from Debian, in 256 colours and in 24 bits, comes out
# of --recolour coloured as the plain text is: tool TOOL, colouriser COLOURISER (lolcat).
set -euo pipefail
tool=$1
colouriser=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Text art with wide letters, emoji and an empty line, and text that looks like codes (no tab:
# the colouriser writes spaces for it).
printf '%s\n' '  /\_/\   Tintwright' ' ( o.o )  ' '  > ^ <  日本語 👍🏽' '' '[b]<b>&amp; \e[0m' > "$work/plain"
status=0
for depth in 256 24-bit; do
  flags=(--force --seed 7)
  [ "$depth" = 24-bit ] && flags+=(--truecolor)
  "$colouriser" "${flags[@]}" < "$work/plain" > "$work/coloured"
  # The colouriser must really have written its codes in that depth.
  pattern=$([ "$depth" = 24-bit ] && echo $'\e\\[38;2;' || echo $'\e\\[38;5;')
  if ! grep -q "$pattern" "$work/coloured"; then
    echo "the colouriser wrote no $depth colour codes" >&2
    status=1
  fi
  for settings in "--format ansi" "--format ansi256 --bold" "--format ansi --repeat 7 --shift 2 --skip-spaces" \
                  "--format ansi --highlight --group 3"; do
    read -ra args <<< "$settings"
    "$tool" "${args[@]}" < "$work/plain" > "$work/expected"
    "$tool" "${args[@]}" --recolour < "$work/coloured" > "$work/recoloured"
    if ! cmp -s "$work/expected" "$work/recoloured"; then
      echo "$depth, $settings: recoloured otherwise than the plain text" >&2
      diff <(od -c "$work/expected") <(od -c "$work/recoloured") | head -20 >&2
      status=1
    fi
  done
done
exit $status
