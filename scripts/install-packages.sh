#!/usr/bin/env bash
# Installs the Debian packages listed in the given files that are not installed yet; does nothing
# when all are there. Uses sudo when not run as root. While another program (an update notifier,
# unattended upgrades, a second install) holds the package manager's lock, it waits and says so,
# for at most KORVANE_APT_LOCK_WAIT seconds (default 600).
set -euo pipefail
missing=()
for list in "$@"; do
  while read -r pkg _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$list"
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
lock_wait=${KORVANE_APT_LOCK_WAIT:-600}

# apt-get with the lock taken or given up at once; while the lock is held, tried again every two
# seconds until the time is up. (apt's own lock timeout covers dpkg's lock but not the package
# lists' lock that an update takes.)
apt_get() {
  local deadline=$((SECONDS + lock_wait)) said="" out status
  while :; do
    status=0
    out=$("${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=0 "$@" 2>&1) ||
      status=$?
    if (( status != 0 )) && grep -q "Could not get lock" <<<"$out"; then
      if (( SECONDS < deadline )); then
        if [[ -z "$said" ]]; then
          local holder
          holder=$(sed -n 's/.*held by process \([0-9]*\) (\([^)]*\)).*/\2, process \1/p' <<<"$out" | head -n1)
          echo "Waiting for another program${holder:+ ($holder)} to finish with the package manager (at most ${lock_wait} s)..."
          said=1
        fi
        sleep 2
        continue
      fi
      echo "$out" >&2
      echo "install-packages.sh: the package manager was still locked after ${lock_wait} s; try again once the other program has finished" >&2
      return 1
    fi
    [[ -n "$out" ]] && echo "$out" >&$(( status == 0 ? 1 : 2 ))
    return "$status"
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
