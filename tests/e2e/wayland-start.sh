#!/usr/bin/env bash
# The window starts natively on Wayland: under a headless compositor (weston), without any
# X display, it asks for its toplevel with its caption and a fixed size, is shown, and says
# nothing on standard error. WAYLAND_DEBUG=client shows the requests it makes. Qt draws the
# title bar itself here, inside the window geometry it sets, but sends the same size for the
# least and the most as the window's content (529 by 126), not as that geometry.
# Usage: wayland-start.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
program=$(realpath "$1")
work=$(mktemp -d)
app=
wm=
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
mkdir "$work/home"
export XDG_RUNTIME_DIR=$work/runtime
# The compositor, which is Wayland's window manager.
weston --backend=headless-backend.so --socket=tintwright --idle-time=0 >"$work/weston.log" 2>&1 &
wm=$!
eventually test -S "$work/runtime/tintwright" || fail "weston did not start: $(cat "$work/weston.log")"

env -u DISPLAY -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY=tintwright WAYLAND_DEBUG=client \
  HOME="$work/home" "$program" 2>"$work/stderr" &
app=$!
# Shown: the compositor has configured the toplevel and the program has answered with a
# buffer for its surface.
shown() { grep -q 'xdg_toplevel@[0-9]*\.configure' "$work/stderr" && sed -n '/xdg_toplevel@[0-9]*\.configure/,$p' "$work/stderr" | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@'; }
eventually shown || fail "the window was never shown"
for request in 'set_title("Tintwright 3.097")' 'set_min_size(529, 126)' 'set_max_size(529, 126)'; do
  grep 'xdg_toplevel@[0-9]*\.' "$work/stderr" | grep -qF ".$request" || fail "no xdg_toplevel.$request"
done
# The window geometry: the content and the title bar and frame around it.
read -r width height < <(sed -n 's/.*xdg_surface@[0-9]*\.set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\1 \2/p' "$work/stderr" | tail -n 1)
[ -n "${width:-}" ] && [ "$width" -ge 529 ] && [ "$height" -ge 126 ] ||
  fail "the window geometry ${width:-?} by ${height:-?} does not hold the 529 by 126 content"
echo "ok: a native Wayland toplevel titled Tintwright 3.097, shown, of one size at least and at most (529 by 126 as Qt sends it), its geometry $width by $height with Qt's title bar"
kill "$app"
wait "$app" 2>/dev/null || true
app=
[ -z "$(grep -v '^\[' "$work/stderr")" ] || fail "the program wrote to standard error"
echo "ok: nothing on standard error but the protocol"
