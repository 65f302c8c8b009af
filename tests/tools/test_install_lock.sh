#!/usr/bin/env bash
# scripts/install-packages.sh while another program holds the package manager's lock: it says so,
# waits and installs once the lock is free; when the lock stays held past its time limit it gives
# up with a message and a failure status. apt-get, dpkg-query and sudo are stand-ins on PATH that
# report the lock as apt-get does while a marker file exists.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat >"$tmp/bin/apt-get" <<STUB
#!/usr/bin/env bash
if [[ -e "$tmp/locked" ]]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)" >&2
  exit 100
fi
echo "apt-get \$*" >>"$tmp/calls"
STUB
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"   # nothing is installed
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp/bin/"*
echo "some-package" >"$tmp/list.txt"
fail() { echo "FAIL: $*"; cat "$tmp/out" 2>/dev/null; exit 1; }

# The lock is let go after two seconds.
touch "$tmp/locked"
( sleep 2; rm -f "$tmp/locked" ) &
PATH="$tmp/bin:$PATH" KORVANE_APT_LOCK_WAIT=60 "$root/scripts/install-packages.sh" "$tmp/list.txt" >"$tmp/out" 2>&1 ||
  fail "the install failed although the lock was let go"
wait
grep -q "Waiting for another program (unattended-upgr, process 4242)" "$tmp/out" || fail "no message while waiting"
[[ $(grep -c "Waiting" "$tmp/out") == 1 ]] || fail "the waiting message is repeated"
grep -q "apt-get .* update" "$tmp/calls" && grep -q "apt-get .* install .*some-package" "$tmp/calls" ||
  fail "update and install did not run after the wait: $(cat "$tmp/calls")"

# The lock stays: it gives up after its time limit.
touch "$tmp/locked"
start=$SECONDS
PATH="$tmp/bin:$PATH" KORVANE_APT_LOCK_WAIT=3 "$root/scripts/install-packages.sh" "$tmp/list.txt" >"$tmp/out" 2>&1 &&
  fail "the install succeeded with the lock held"
(( SECONDS - start >= 3 && SECONDS - start < 20 )) || fail "gave up after $((SECONDS - start)) s, not after about 3"
grep -q "still locked after 3 s" "$tmp/out" || fail "no message on giving up"
echo "PASS: waits for the package lock with a message, gives up after its time limit"
