#!/usr/bin/env bash
# A full disk is an error: korvane-shot (frames and, when built with them, videos) and the issue
# compiler, whose writes fail (through a preloaded write that fails always, or after some bytes
# with a short write first, and on a real 64 KiB tmpfs in a private mount namespace), end with a
# non-zero status and a message naming the file, and leave no cut-off file under a final name and
# no temporary file.
#
# Needs KORVANE_SHOT, KORVANE_ISSUE_COMPILER, FAILING_WRITES (the preload library), KORVANE_ISSUE_DIR.
set -uo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
printf 'at 1 key tap Escape\n' >"$tmp/script.txt"

# The files left in a folder, one a line.
left() { (cd "$1" && find . -type f | sort); }

# $1: the label; $2: the output folder; the rest: the command, run with its writes failing.
expect_refused() {
  local label=$1 out=$2
  shift 2
  "$@" >"$tmp/log" 2>&1
  local status=$?
  [[ $status -ne 0 ]] || { cat "$tmp/log"; fail "$label: exit status 0 on a full disk"; }
  grep -Eq "$out/[^ ]+: (error: )?cannot write: No space left on device" "$tmp/log" ||
    { cat "$tmp/log"; fail "$label: no message naming the file and the full disk"; }
  ! left "$out" | grep -q partial || fail "$label: a temporary file was left: $(left "$out")"
}

for after in 0 5000; do
  out="$tmp/shot-$after"
  expect_refused "korvane-shot, writes failing after $after bytes" "$out" \
    env LD_PRELOAD="$FAILING_WRITES" FAILING_WRITES_AFTER=$after "$KORVANE_SHOT" --script "$tmp/script.txt" \
      --shoot 1,2 --out "$out"
  [[ -z "$(left "$out")" ]] || fail "korvane-shot left files although no frame was written: $(left "$out")"
done

# A video (when this korvane-shot has them), its writes failing after some of the file.
if "$KORVANE_SHOT" --help 2>&1 | grep -q -- --video && ! "$KORVANE_SHOT" --video "$tmp/x.mkv" --seconds 0.01 2>&1 | grep -q "has no video"; then
  rm -f "$tmp/x.mkv"
  out="$tmp/video"
  mkdir -p "$out"
  expect_refused "korvane-shot --video, writes failing after 20000 bytes" "$out" \
    env LD_PRELOAD="$FAILING_WRITES" FAILING_WRITES_AFTER=20000 "$KORVANE_SHOT" --script "$tmp/script.txt" \
      --video "$out/run.mkv" --seconds 0.5
  [[ -z "$(left "$out")" ]] || fail "korvane-shot --video left files: $(left "$out")"
fi

# The compiler: a run that writes every output, then one that cannot; the first run's outputs stay.
out="$tmp/compiler"
mkdir -p "$out"
"$KORVANE_ISSUE_COMPILER" texts "$KORVANE_ISSUE_DIR" "$out" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "the compiler failed"; }
before=$(cd "$out" && md5sum $(left .))
expect_refused "the issue compiler, writes failing" "$out" \
  env LD_PRELOAD="$FAILING_WRITES" "$KORVANE_ISSUE_COMPILER" texts "$KORVANE_ISSUE_DIR" "$out"
[[ "$(cd "$out" && md5sum $(left .))" == "$before" ]] || fail "the compiler's earlier outputs changed"

# A real full file system: 64 KiB of tmpfs holds a frame or two of the five asked for.
if ! unshare -rm true 2>/dev/null; then
  echo "SKIP: this machine does not allow a private mount namespace (unshare -rm), so the 64 KiB tmpfs cannot be made"
  exit 77
fi
out="$tmp/tmpfs"
mkdir -p "$out"
unshare -rm bash -c 'dir=$1; shift; mount -t tmpfs -o size=64k tmpfs "$dir" || exit 90; "$@" >"$0/log" 2>&1; status=$?
  find "$dir" -type f -printf "%f %s\n" | sort >"$0/files"
  for f in "$dir"/*.png; do [[ -f $f ]] && { identify "$f" >/dev/null 2>&1 || echo "$f" >>"$0/broken"; }; done
  exit $status' "$tmp" "$out" "$KORVANE_SHOT" --script "$tmp/script.txt" --shoot 1,2,3,4,5 --out "$out"
status=$?
[[ $status -ne 90 ]] || fail "the tmpfs could not be mounted"
[[ $status -ne 0 ]] || { cat "$tmp/log"; fail "korvane-shot exited 0 on a full 64 KiB tmpfs"; }
grep -Eq "frame-0000[1-5].png: cannot write: No space left on device" "$tmp/log" ||
  { cat "$tmp/log"; fail "korvane-shot on the full tmpfs: no message naming the frame"; }
! grep -q partial "$tmp/files" || fail "a temporary file was left on the tmpfs: $(cat "$tmp/files")"
[[ ! -s "$tmp/broken" ]] || fail "cut-off frames on the tmpfs: $(cat "$tmp/broken")"
echo "PASS: full disks refused by name (tmpfs: $(wc -l <"$tmp/files") whole frame(s) written, then $(grep -o 'frame-[0-9]*.png: cannot write.*' "$tmp/log"))"
