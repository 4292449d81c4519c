#!/usr/bin/env bash
# The built Debian packages, checked as Debian checks them and as a user meets them: lintian,
# their file lists and dependencies, their desktop entry, metainfo, manual pages, icons and
# bash completion, and both programs run from the unpacked packages.
# Usage: check-packages.sh DIST   (the folder that tools/build-debs filled)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath "$1")
if [ "${TINTWRIGHT_PACKAGE_DISPLAY:-}" != 1 ]; then
  # -noreset: a server resets when its last client leaves, and refuses whoever connects meanwhile.
  exec xvfb-run -a -s "-noreset -screen 0 800x400x24" env TINTWRIGHT_PACKAGE_DISPLAY=1 "$0" "$@"
fi

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
window_deb=$dist/tintwright_${version}_$arch.deb
tool_deb=$dist/tintwright-markup_${version}_$arch.deb
work=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Every build dependency comes from the one package list, so `make deb` can install them.
declare -A listed
while read -r package; do listed[$package]=1; done < <(grep -v -E '^\s*(#|$)' "$root/tools/debian-packages.txt")
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/{/^Build-Depends:/s/^[^:]*://;/^[^ ]/d;p}' "$root/debian/control" |
  tr ',' '\n' | sed -E 's/[[(<].*//; s/^\s+|\s+$//g; s/^debhelper-compat$/debhelper/' | grep -v '^$')
[ -n "$build_depends" ] || fail "no Build-Depends found in debian/control"
for package in $build_depends; do
  [ -n "${listed[$package]:-}" ] || fail "Build-Depends $package is not in tools/debian-packages.txt"
done
pass "Build-Depends ($(echo $build_depends)) all come from tools/debian-packages.txt"

# lintian: no errors and no warnings (information and pedantic notes are shown, not fatal).
lintian_status=0
lintian --fail-on error,warning --display-info "$window_deb" "$tool_deb" >"$work/lintian" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian" || true
[ "$lintian_status" -eq 0 ] && pass "lintian: no errors or warnings" || fail "lintian found errors or warnings"

# The files each package holds, exactly: nothing from the build tree, nothing missing.
expect_files() {
  local deb=$1 expected=$2 actual
  actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | sort)
  if [ "$actual" = "$(sort <<<"$expected")" ]; then
    pass "$(basename "$deb") holds exactly the expected $(wc -l <<<"$actual") files"
  else
    fail "$(basename "$deb") files differ from the expected (- expected, + found):"
    diff <(sort <<<"$expected") <(echo "$actual") | sed -n 's/^</-/p; s/^>/+/p' || true
  fi
  local owners
  owners=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
  [ -z "$owners" ] || fail "$(basename "$deb") has files not owned by root: $owners"
}
expect_files "$window_deb" "/usr/bin/tintwright
/usr/share/applications/tintwright.desktop
/usr/share/doc/tintwright/changelog.gz
/usr/share/doc/tintwright/copyright
/usr/share/icons/hicolor/32x32/apps/tintwright.png
/usr/share/icons/hicolor/64x64/apps/tintwright.png
/usr/share/icons/hicolor/128x128/apps/tintwright.png
/usr/share/icons/hicolor/256x256/apps/tintwright.png
/usr/share/icons/hicolor/scalable/apps/tintwright.svg
/usr/share/man/man1/tintwright.1.gz
/usr/share/metainfo/org.example.Tintwright.metainfo.xml"
expect_files "$tool_deb" "/usr/bin/tintwright-markup
/usr/share/bash-completion/completions/tintwright-markup
/usr/share/doc/tintwright-markup/changelog.gz
/usr/share/doc/tintwright-markup/copyright
/usr/share/man/man1/tintwright-markup.1.gz"

# Dependencies: the tool installs on a server without Qt; the window brings its fonts.
tool_depends=$(dpkg-deb -f "$tool_deb" Depends)
window_depends=$(dpkg-deb -f "$window_deb" Depends)
if grep -qi qt <<<"$tool_depends"; then fail "tintwright-markup depends on Qt: $tool_depends"; else pass "tintwright-markup depends on no Qt: $tool_depends"; fi
grep -q 'libqt6widgets6' <<<"$window_depends" && grep -q 'fonts-liberation2' <<<"$window_depends" &&
  ! grep -q 'tintwright' <<<"$window_depends" && ! grep -q 'tintwright' <<<"$tool_depends" &&
  pass "tintwright depends on Qt Widgets and its fonts, and neither package on the other" ||
  fail "dependencies: tintwright: $window_depends; tintwright-markup: $tool_depends"

root_dir=$work/root
dpkg-deb -x "$window_deb" "$root_dir"
dpkg-deb -x "$tool_deb" "$root_dir"
share=$root_dir/usr/share

desktop_out=$(desktop-file-validate "$share/applications/tintwright.desktop" 2>&1) && [ -z "$desktop_out" ] &&
  pass "desktop-file-validate: clean" || fail "desktop-file-validate: $desktop_out"
metainfo_out=$(appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml 2>&1) &&
  ! grep -q '^[EWI]:' <<<"$metainfo_out" && pass "appstreamcli validate --no-net: $(tail -n 1 <<<"$metainfo_out")" ||
  fail "appstreamcli validate: $metainfo_out"

for page in tintwright tintwright-markup; do
  man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >"$work/$page.txt")
  if [ -z "$man_warnings" ] && grep -q "^SEE ALSO" "$work/$page.txt"; then
    pass "man $page: $(wc -l <"$work/$page.txt") lines, no warnings"
  else
    fail "man $page: ${man_warnings:-nothing rendered}"
  fi
  # Examples too: a line that will not break runs past the terminal's edge.
  widest=$(LC_ALL=C.UTF-8 wc -L <"$work/$page.txt")
  [ "$widest" -le 80 ] || fail "man $page: a line of $widest columns at MANWIDTH=80: $(LC_ALL=C.UTF-8 grep -m 1 -E '.{81}' "$work/$page.txt")"
done
# The formats in the order of the tool's table, as its error message for an unknown one names
# them: --help, the manual page and the completion list exactly these.
tool=$root_dir/usr/bin/tintwright-markup
formats=$({ "$tool" --format '' 2>&1 || true; } | sed -n "s/.*; valid formats are //p" | sed 's/, / /g')
[ -n "$formats" ] || fail "tintwright-markup names no formats in its error message"
# A name too long for its column stands on a line of its own, its description under it.
help_formats=$("$tool" --help | sed -n '/^  \(-f, \)\{0,1\}--format/,/^  -/{s/^    \([^ ]\{1,\}\).*/\1/p}' | paste -sd ' ')
man_formats=$(zcat "$share/man/man1/tintwright-markup.1.gz" |
  awk '/^\.BI .*\\-\\-format/ { on = 1 } on && /^\.RE/ { exit } on && previous == ".TP" && $1 == ".B" { print $2 } { previous = $0 }' |
  sed 's/\\-/-/g' | paste -sd ' ')  # roff writes a name's hyphens as \-
[ "$help_formats" = "$formats" ] && [ "$man_formats" = "$formats" ] &&
  pass "--help and the manual page list the formats of the error message: $formats" ||
  fail "formats: error message '$formats', --help '$help_formats', manual page '$man_formats'"
# The tool's page names every option the tool has, as the completion (filled in from the tool's
# own table of options) lists them.
completion=$share/bash-completion/completions/tintwright-markup
all_options=$(sed -n "s/.* options='\\([^']*\\)'.*/\\1/p" "$completion")
[ -n "$all_options" ] || fail "the completion lists no options"
before=$failures
for word in $all_options; do
  grep -qw -- "$word" "$work/tintwright-markup.txt" || fail "man tintwright-markup does not mention $word"
done
[ "$failures" -eq "$before" ] && pass "man tintwright-markup names every option"

# Every theme icon is the window's 32 × 32 picture, each pixel a square block.
before=$failures
for png in "$share"/icons/hicolor/*x*/apps/tintwright.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "$png is not $size"
  convert "$png" -sample 32x32 "$work/sampled.png"
  differing=$(compare -metric AE "$work/sampled.png" "$root/packaging/tintwright.xpm" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the $size icon differs from packaging/tintwright.xpm: $differing"
done
svg=$share/icons/hicolor/scalable/apps/tintwright.svg
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" && [ "$(grep -c '<rect ' "$svg")" -gt 32 ] || fail "the SVG icon"
[ "$failures" -eq "$before" ] && pass "icons: 32, 64, 128 and 256 pixels are the window's picture; an SVG beside them"

# The tool from the unpacked package, not from a build tree.
[ "$("$tool" --version)" = "Tintwright $version" ] && pass "tintwright-markup --version" ||
  fail "tintwright-markup --version says '$("$tool" --version 2>&1)'"
[ "$("$tool" ab)" = '<font color=FF0000>a</font><font color=0000FF>b</font>' ] &&
  [ "$(printf 'ab\n' | "$tool" --from 00ff00 --to '#000000')" = '<font color=00FF00>a</font><font color=000000>b</font>' ] &&
  pass "tintwright-markup colours a TEXT and a line of standard input" || fail "tintwright-markup ab says '$("$tool" ab 2>&1)'"

# The version is written by hand in the window's manual page and the metainfo, and filled in
# the tool's at build time; they follow the changelog.
stale=$({ grep -L -e "Tintwright $version" -e "Tintwright @VERSION@" "$root"/packaging/*.1*; grep -L "release version=\"$version\"" "$root"/packaging/*.metainfo.xml; } || true)
[ -z "$stale" ] && pass "manual pages and metainfo give version $version" || fail "not at version $version: $stale"

# The names --preset, --space and --hue take, as their error messages list them.
valid_names() {  # OPTION WHAT
  { "$tool" "$1" '' 2>&1 || true; } | sed -n "s/.*; valid $2 are //p" | sed 's/, / /g'
}
presets=$(valid_names --preset presets)
spaces=$(valid_names --space spaces)
hues=$(valid_names --hue modes)
[ -n "$presets" ] && [ -n "$spaces" ] && [ -n "$hues" ] || fail "an error message names no presets, spaces or hue modes"

# Bash completion offers the options and the names each option takes, also after --format=.
ansi_formats=$(tr ' ' '\n' <<<"$formats" | grep '^ansi' | paste -sd ' ')
before=$failures
completes() {  # WORDS... EXPECTED: the words typed so far (the last one is being completed)
  local expected=${*: -1} words=("${@:1:$#-1}") got
  got=$(bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tintwright_markup; echo "${COMPREPLY[*]}"' \
    _ "$share/bash-completion/completions/tintwright-markup" "${words[@]}")
  [ "$got" = "$expected" ] || fail "completing '${words[*]}' gives '$got', not '$expected'"
}
completes tintwright-markup --f '--from --format --fit'
completes tintwright-markup --co '--colours --colors'
completes tintwright-markup --format '' "$formats"
completes tintwright-markup --format ansi "$ansi_formats"
completes tintwright-markup --format = b 'bbcode'
completes tintwright-markup --format = "$formats"
completes tintwright-markup --from hotp 'hotpink'
completes tintwright-markup -c red,blue,gr 'red,blue,gray red,blue,green red,blue,greenyellow red,blue,grey'
completes tintwright-markup --colo = 'red,lime 50%,oli' 'red,lime 50%,olive red,lime 50%,olivedrab'
completes tintwright-markup -f mc- 'mc-hex mc-x mc-section mc-json mc-legacy mc-legacy-section mc-bedrock'
completes tintwright-markup -p f 'fire forest'
completes tintwright-markup -r '' ''
completes tintwright-markup ab '' ''
completes tintwright-markup --fo '' "$formats"
completes tintwright-markup --form = j 'json'
completes tintwright-markup -- --f ''
completes tintwright-markup --preset '' "$presets"
completes tintwright-markup --space = okl 'oklab oklch'
completes tintwright-markup --hu '' "$hues"
completes tintwright-markup --sp '' "$spaces"
# Every option --help shows, in its order, then the one-letter ones in theirs.
help_options=$("$tool" --help | grep -E '^  -' | sed -E 's/^  (([^ ]| [^ ])*).*/\1/' | grep -oE -- '--[a-z][a-z-]*' | paste -sd ' ')
help_letters=$("$tool" --help | grep -oE '^  -[a-z],' | tr -d ' ,' | paste -sd ' ')
completes tintwright-markup - "$help_options $help_letters"
completes tintwright-markup --wi '' ''
completes tintwright-markup --cu '' ''
completes tintwright-markup --c '--colours --colors --custom'
# Abbreviations of several options, which the tool refuses, take no values.
completes tintwright-markup --s '' ''
completes tintwright-markup --h = '' ''
[ "$failures" -eq "$before" ] && pass "bash completion: options, the names after --format, --preset, --space and --hue, colours"

# The window from the unpacked package, started as the menu starts it: the desktop entry's
# Exec line, found on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/tintwright.desktop" | sed 's/ *%[fFuUick]//g')
mkdir -p "$work/home"
read -r -a command <<<"$exec_line"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config PATH=$root_dir/usr/bin:$PATH "${command[@]}" 2>"$work/stderr" &
app=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Tintwright 3\.097$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
if [ -n "$window" ] && [ "$(readlink "/proc/$app/exe")" = "$root_dir/usr/bin/tintwright" ]; then
  pass "the desktop entry's Exec ($exec_line) opens the packaged window"
else
  fail "no window from the desktop entry's Exec ($exec_line): $(cat "$work/stderr")"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all package checks passed"
