#!/usr/bin/env bash
# The frame benchmarks hold their ratios: korvane-bench runs in several processes on one middle
# core (a process at times runs slower throughout, and the last core takes the interrupts), each
# with randomly interleaved repetitions, and the least ratio of each pair must meet its target
# (with a margin of RATIO_MARGIN, 10 % unless set, for a loaded machine).
set -uo pipefail
processes=${RATIO_PROCESSES:-5}
margin=${RATIO_MARGIN:-1.10}
core=$(( $(nproc) / 2 ))
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((p = 1; p <= processes; ++p)); do
  taskset -c "$core" "$KORVANE_BENCH" --benchmark_filter='^BM_(ReaderFrame|ReaderTransitionFrame|IntroFrame|FramebufferCopy|FramebufferClear)$' \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.05 --benchmark_color=false 2>/dev/null | grep '^ratio' >>"$out" || { echo "FAIL: korvane-bench did not run"; exit 1; }
done
# "ratio BM_ReaderFrame / BM_FramebufferCopy = 1.71 (target at most 2.0)"
awk -v margin="$margin" '
  { pair = $2 " / " $4; r = $6; t = $10 + 0; sub(/\)$/, "", t)
    if (!(pair in least) || r < least[pair]) least[pair] = r; target[pair] = t; n[pair]++ }
  END {
    bad = 0
    for (pair in least) {
      ok = least[pair] <= target[pair] * margin
      printf "%s %s: least %.2f of %d processes, target %.1f%s\n", ok ? "ok  " : "FAIL", pair, least[pair], n[pair], target[pair], ok ? "" : " (over, with the margin too)"
      if (!ok) bad = 1
    }
    if (length(least) < 3) { print "FAIL: expected the reader, transition and intro ratios"; bad = 1 }
    exit bad
  }' "$out"
