#!/usr/bin/env bash
# tools/ensure-packages waits while another apt holds apt's locks, says so once, within five
# minutes in all, and still stops at once on any other failure. apt-get, dpkg-query and sudo
# are stand-ins first; then the real apt-get runs on lists, state and a lock of its own, so
# nothing on the machine is installed or waited for. Usage: ensure-packages-waits.sh
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/ensure-packages"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 0
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
# apt-get: logs its arguments; update fails as apt does while the lock is held, as many
# times as $work/held says, or with another error when $work/broken exists.
cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
echo "\$*" >>"$work/calls"
case "\$*" in *update*)
  [ -e "$work/broken" ] && { echo "E: The repository does not have a Release file." >&2; exit 100; }
  held=\$(cat "$work/held")
  if [ "\$held" -gt 0 ]; then
    echo \$((held - 1)) >"$work/held"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
  fi;;
esac
STUB
chmod +x "$work/bin/"*
run() { PATH="$work/bin:$PATH" "$script" >"$work/out" 2>"$work/err"; }
fail() { echo "FAIL: $*"; cat "$work/out" "$work/err"; exit 1; }

echo 2 >"$work/held"
run || fail "ensure-packages failed while waiting for the lock"
[ "$(grep -c update "$work/calls")" -eq 3 ] || fail "update was tried $(grep -c update "$work/calls") times, not 3"
[ "$(grep -c '^Waiting for another apt' "$work/err")" -eq 1 ] || fail "the wait was not announced once"
# Two tries failed, two seconds apart: install may wait for what is left of the five minutes.
timeout=$(sed -n 's/.*-o DPkg::Lock::Timeout=\([0-9]*\) install -y -q.*/\1/p' "$work/calls")
[ -n "$timeout" ] || fail "install does not wait for the lock"
[ "$timeout" -le 296 ] && [ "$timeout" -ge 290 ] || fail "install waits $timeout s after update waited 4"
echo "ok: a held lock is waited for and announced once; install waits for what is left"

rm "$work/calls"
touch "$work/broken"
run && fail "ensure-packages went on after a failed update"
[ "$(grep -c update "$work/calls")" -eq 1 ] || fail "a failure other than the lock was tried again"
grep -q 'Release file' "$work/err" || fail "apt's message was not shown"
grep -q install "$work/calls" && fail "install ran after a failed update"
echo "ok: any other failure of update stops it at once, with apt's message"

# The real apt-get, speaking German where its translations are installed: a lock held as apt
# holds it (an fcntl lock; flock(1) would not stop apt) for three seconds is waited for.
rm -rf "$work/bin/apt-get" "$work/bin/dpkg-query"
mkdir -p "$work/tools" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/etc/sources.list.d" \
  "$work/apt/etc/apt.conf.d" "$work/apt/etc/preferences.d"
cp "$script" "$work/tools/"
echo tintwright-lock-test >"$work/tools/debian-packages.txt"
touch "$work/apt/etc/sources.list"
# Installed, as this apt sees it, so that install has nothing to do.
printf '%s\n' 'Package: tintwright-lock-test' 'Status: install ok installed' 'Architecture: all' \
  'Version: 1.0' 'Maintainer: Nobody <nobody@example.org>' 'Description: a stand-in' >"$work/apt/status"
cat >"$work/apt/apt.conf" <<CONF
Dir::State "$work/apt";
Dir::State::Lists "$work/apt/lists";
Dir::State::status "$work/apt/status";
Dir::Cache "$work/apt/cache";
Dir::Etc "$work/apt/etc";
Dir::Log "$work/apt";
CONF
python3 -c '
import fcntl, sys, time
with open(sys.argv[1], "a") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    print("held", flush=True)
    time.sleep(3)
' "$work/apt/lists/lock" >"$work/held" &
holder=$!
until grep -q held "$work/held"; do sleep 0.1; done
PATH="$work/bin:$PATH" APT_CONFIG="$work/apt/apt.conf" LC_ALL= LANG=C.UTF-8 LANGUAGE=de \
  "$work/tools/ensure-packages" >"$work/out" 2>"$work/err" || fail "ensure-packages failed on a lock held in German"
wait "$holder"
[ "$(grep -c '^Waiting for another apt' "$work/err")" -eq 1 ] || fail "the wait was not announced once"
grep -q 'tintwright-lock-test' "$work/out" || fail "install did not run"
echo "ok: the real apt's held lock is waited for, whatever language apt speaks"
