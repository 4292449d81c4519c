#!/usr/bin/env bash
# Text art as Debian's toilet (--gay) and lolcat (256 colours and 24 bits) really coloured it,
# kept in FIXTURES (text-art.txt plain, text-art-PEER.txt coloured), comes out of --recolour in
# every format that reads codes back as the plain art does: tool TOOL. The SGR sequences go,
# whatever the format's own codes; the letters that look like codes (& < [) stay.
set -euo pipefail
tool=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
formats=$({ "$tool" --format '' 2>&1 || true; } | sed -n 's/.*; valid formats are //p' | sed 's/,//g')
status=0
checked=0
for coloured in "$fixtures"/text-art-*.txt; do
  for format in $formats; do
    for settings in "" "--skip-spaces --repeat 9 --shift 2" "--bold"; do
      read -ra args <<< "--format $format $settings"
      # Formats whose codes cannot be told from letters, and settings a format refuses, are left out.
      "$tool" "${args[@]}" --recolour < /dev/null > /dev/null 2>&1 || continue
      "$tool" "${args[@]}" < "$fixtures/text-art.txt" > "$work/expected" 2> /dev/null || true
      "$tool" "${args[@]}" --recolour < "$coloured" > "$work/recoloured" 2> /dev/null || true
      checked=$((checked + 1))
      if ! cmp -s "$work/expected" "$work/recoloured"; then
        echo "$(basename "$coloured"), ${args[*]}: recoloured otherwise than the plain art" >&2
        diff "$work/expected" "$work/recoloured" | head -6 >&2 || true
        status=1
      fi
    done
  done
done
if [ "$checked" -lt 30 ]; then
  echo "only $checked formats and settings checked" >&2
  status=1
fi
exit $status
