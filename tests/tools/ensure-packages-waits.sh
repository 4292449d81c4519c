#!/usr/bin/env bash
# tools/ensure-packages waits while another apt holds apt's locks, says so once, and still
# stops at once on any other failure. apt-get, dpkg-query and sudo are stand-ins here, so
# nothing is installed. Usage: ensure-packages-waits.sh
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
grep -q -- '-o DPkg::Lock::Timeout=300 install -y -q' "$work/calls" || fail "install does not wait for the lock"
echo "ok: a held lock is waited for and announced once; install waits for dpkg's lock"

rm "$work/calls"
touch "$work/broken"
run && fail "ensure-packages went on after a failed update"
[ "$(grep -c update "$work/calls")" -eq 1 ] || fail "a failure other than the lock was tried again"
grep -q 'Release file' "$work/err" || fail "apt's message was not shown"
grep -q install "$work/calls" && fail "install ran after a failed update"
echo "ok: any other failure of update stops it at once, with apt's message"
