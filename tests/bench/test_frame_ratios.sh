#!/usr/bin/env bash
# The frame benchmarks hold their ratios: korvane-bench runs in several processes on one middle
# core (a process at times runs slower throughout, and the last core takes the interrupts), each
# with randomly interleaved repetitions, and the least ratio of each pair over the processes must
# meet its target (with a margin of RATIO_MARGIN, 10 % unless set, for a loaded machine).
#
# In each process each benchmark counts with its quickest repetition. What else runs on the machine
# only ever adds time, and not evenly: a frame reads tables and the picture it has just copied,
# which others' work on the shared cache pushes out, so a busy spell makes some of its repetitions
# dear while the plain copy, which streams, hardly notices; a median then puts the frame over its
# target, or, when the copy's repetitions are the ones hit, makes it look cheap. One undisturbed
# repetition of each in one process is enough.
set -uo pipefail
processes=${RATIO_PROCESSES:-5}
margin=${RATIO_MARGIN:-1.10}
core=$(( $(nproc) / 2 ))
out=$(mktemp)
trap 'rm -f "$out" "$out.one"' EXIT
for ((p = 1; p <= processes; ++p)); do
  taskset -c "$core" "$KORVANE_BENCH" --benchmark_filter='^BM_(ReaderFrame|ReaderTransitionFrame|IntroFrame|FramebufferCopy|FramebufferClear)$' \
    --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.025 --benchmark_color=false 2>/dev/null >"$out.one"
  grep -q '^ratio' "$out.one" || { echo "FAIL: korvane-bench did not run"; exit 1; }
  { echo "process $p"; cat "$out.one"; } >>"$out"
done
/usr/bin/python3 - "$margin" "$out" <<'EOF'
import re, sys

margin, path = float(sys.argv[1]), sys.argv[2]
processes, targets = [], {}
for line in open(path):
    words = line.split()
    if line.startswith("process "):
        processes.append({})
    # A repetition: "BM_ReaderFrame  102220 ns  100000 ns  700" (aggregates carry a suffix).
    elif len(words) >= 3 and re.fullmatch(r"BM_[A-Za-z]+", words[0]) and words[2] == "ns":
        processes[-1].setdefault(words[0], []).append(float(words[1]))
    # "ratio BM_ReaderFrame / BM_FramebufferCopy = 1.71 (target at most 2.0)"
    elif words[:1] == ["ratio"]:
        targets[(words[1], words[3])] = float(words[9].rstrip(")"))
bad = len(targets) < 3
if bad:
    print("FAIL: expected the reader, transition and intro ratios")
for (frame, base), target in targets.items():
    if any(frame not in p or base not in p for p in processes):
        print(f"FAIL {frame} / {base}: a process ran without them")
        bad = True
        continue
    least = min(min(p[frame]) / min(p[base]) for p in processes)
    ok = least <= target * margin
    bad |= not ok
    print(f"{'ok  ' if ok else 'FAIL'} {frame} / {base}: least {least:.2f} of {len(processes)} processes "
          f"(quickest repetitions), target {target:.1f}{'' if ok else ' (over, with the margin too)'}")
sys.exit(1 if bad else 0)
EOF
