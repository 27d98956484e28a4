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
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the given descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=:$(head -n1 "$work/display")

# One launch: prints "<milliseconds to the first frame> <VmHWM in KiB>".
measure() {
  local program=$1 log=$work/run.log start pid frame hwm
  start=$EPOCHREALTIME
  DISPLAY=$display ZTARN_TRACE_FIRST_FRAME=1 QT_QPA_PLATFORM=xcb "$program" 2>"$log" &
  pid=$!
  sleep 5
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  frame=$(awk '/^first frame / {print $3; exit}' "$log")
  if [ -z "$frame" ]; then
    echo "no first-frame line from $program:" >&2
    cat "$log" >&2
    exit 1
  fi
  awk -v s="$start" -v f="$frame" -v h="$hwm" 'BEGIN {printf "%.1f %d\n", (f - s) * 1000, h}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/game" && : >"$work/bare"
for i in $(seq "$runs"); do
  measure "$game" >>"$work/game"
  measure "$bare" >>"$work/bare"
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
