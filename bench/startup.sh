#!/usr/bin/env bash
# Start-up of the game beside a bare Qt Widgets window (the floor), one after the other in each
# round, under a private Xvfb screen: the median time from launch to the first frame on screen
# (for the game, the first frame with the cube) and the median peak resident memory (VmHWM)
# 5 s after launch. Both programs write "first frame <epoch seconds>" when
# ZTARN_TRACE_FIRST_FRAME is set.
#
#   bench/startup.sh [runs] [build dir]     defaults: 11 runs, build/release-bench
#   (./make.sh bench --benchmark_filter=NONE builds that directory)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-11}
build=${2:-build/release-bench}
screen=${ZTARN_BENCH_SCREEN:-1920x1080x24}
game=$build/app/ztarn
bare=$build/bench/ztarn_bare_window
for program in "$game" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build $build first" >&2; exit 2; }
done
# shellcheck source=bench/lib/first_frame.sh
. bench/lib/first_frame.sh
start_xvfb "$screen"

: >"$work/game" && : >"$work/bare"
for i in $(seq "$runs"); do
  measure_first_frame 5 "$game" >>"$work/game"
  measure_first_frame 5 "$bare" >>"$work/bare"
  printf '\rround %d of %d' "$i" "$runs" >&2
done
echo >&2

game_ms=$(cut -d' ' -f1 "$work/game" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
game_kib=$(cut -d' ' -f2 "$work/game" | median)
bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
echo "screen $screen, $runs runs each, medians"
printf '%-12s %18s %16s\n' "" "first frame (ms)" "peak RSS (MiB)"
awk -v ms="$game_ms" -v k="$game_kib" 'BEGIN {printf "%-12s %18.1f %16.1f\n", "game", ms, k / 1024}'
awk -v ms="$bare_ms" -v k="$bare_kib" 'BEGIN {printf "%-12s %18.1f %16.1f\n", "bare window", ms, k / 1024}'
awk -v g="$game_ms" -v b="$bare_ms" -v gk="$game_kib" -v bk="$bare_kib" \
  'BEGIN {printf "game / bare: first frame x%.2f, peak RSS %+.1f MiB\n", g / b, (gk - bk) / 1024}'
