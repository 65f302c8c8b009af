#!/usr/bin/env bash
# The commands at the top of the README, as a new user meets them: ./run.sh says nothing of its own
# when the program is up to date (only the program speaks: --version's text, or the one line on why
# there is no display, not twice), and ./web.sh refuses an argument it does not know before it
# builds or installs anything.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for args in --bogus "--build --bogus" "serve"; do
  start=$SECONDS
  "$root/web.sh" $args >"$tmp/out" 2>"$tmp/err"
  status=$?
  [[ $status == 2 && ! -s "$tmp/out" && $(wc -l <"$tmp/err") == 1 ]] ||
    fail "./web.sh $args: status $status, stdout '$(cat "$tmp/out")', stderr '$(cat "$tmp/err")'"
  grep -qF -- "${args##* }" "$tmp/err" || fail "./web.sh $args: the message does not name it: $(cat "$tmp/err")"
  (( SECONDS - start < 5 )) || fail "./web.sh $args took $((SECONDS - start)) s: it did work before refusing"
done

# ./run.sh builds in the source tree's build/; another build folder has no run.sh of its own.
if [[ "$(cd "${KORVANE_BUILD_DIR:-$root/build}" && pwd)" != "$root/build" ]]; then
  echo "SKIP: the build folder is not $root/build"
  exit 77
fi
"$root/run.sh" --version >/dev/null 2>&1 || fail "./run.sh --version failed"  # builds what is missing
"$root/run.sh" --version >"$tmp/out" 2>"$tmp/err" || fail "./run.sh --version failed the second time"
[[ ! -s "$tmp/err" ]] || fail "./run.sh wrote on stderr with nothing to build: $(cat "$tmp/err")"
cmp -s "$tmp/out" <("$root/build/korvane" --version) || fail "./run.sh printed more than the program: $(cat "$tmp/out")"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/run.sh" >"$tmp/out" 2>"$tmp/err"
status=$?
[[ $status == 255 ]] || fail "./run.sh without a display: status $status"
[[ ! -s "$tmp/out" && $(wc -l <"$tmp/err") == 1 ]] && grep -q '^korvane: no display to open: ' "$tmp/err" ||
  fail "./run.sh without a display does not give the program's one line: $(cat "$tmp/out" "$tmp/err")"
echo "PASS: ./run.sh quiet when up to date, one line without a display; ./web.sh refuses unknown arguments"
