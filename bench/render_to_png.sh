#!/usr/bin/env bash
# Pictures without a window: the time from a process's start to its end with the PNG written,
# for `ztarn-view --render OUT.png --size 256x256 FILE.x` on each scene file of
# ../shared/xfiles, beside the floor, a Qt program linked with the same libraries that makes
# its application object and exits (and one that makes a graphical application object on the
# offscreen platform). No display: DISPLAY and WAYLAND_DISPLAY are unset. Medians of the runs.
# With ZTARN_BENCH_INSTRUCTIONS=1 (and valgrind installed) each line also gives the
# instructions of one run from start to exit (callgrind), which a busy machine does not move.
#
#   bench/render_to_png.sh [runs] [build dir] [scene folder]
#   defaults: 21 runs, build/release-bench, ../shared/xfiles
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-21}
build=${2:-build/release-bench}
scenes=${3:-../shared/xfiles}
viewer=$build/viewer/ztarn-view
bare=$build/bench/ztarn_bare_qt_exit
for program in "$viewer" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build $build first" >&2; exit 2; }
done
[ -d "$scenes" ] || { echo "no scene folder $scenes" >&2; exit 2; }
# shellcheck source=bench/lib/first_frame.sh
. bench/lib/first_frame.sh  # median
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# milliseconds <command...>: runs it once and prints its wall-clock time from start to exit.
milliseconds() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>"$work/err" || { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN {printf "%.2f\n", (e - s) * 1000}'
}

# instructions <command...>: the instructions one run executes, in millions, or "-".
instructions() {
  if [ "${ZTARN_BENCH_INSTRUCTIONS:-0}" = 1 ] && command -v valgrind >/dev/null; then
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      awk '/Collected :/ {printf "%.1f\n", $NF / 1e6}'
  else
    echo -
  fi
}

printf '%-34s %12s %14s\n' "scene (256x256)" "median (ms)" "instr. (M)"
: >"$work/medians" && : >"$work/floor" && : >"$work/gui"
for scene in "$scenes"/*.x; do
  out=$work/$(basename "$scene" .x).png
  # The floors run between the scene's runs, so that all see the same load on a busy machine.
  for _ in $(seq "$runs"); do
    rm -f "$out"
    milliseconds "$viewer" --render "$out" --size 256x256 "$scene" >>"$work/runs"
    milliseconds "$bare" >>"$work/floor"
    milliseconds "$bare" gui >>"$work/gui"
  done
  median <"$work/runs" >"$work/one"
  rm "$work/runs"
  [ -s "$out" ] || { echo "no picture written for $scene" >&2; exit 1; }
  printf '%-34s %12.1f %14s\n' "$(basename "$scene")" "$(cat "$work/one")" \
    "$(instructions "$viewer" --render "$out" --size 256x256 "$scene")"
  cat "$work/one" >>"$work/medians"
done
floor=$(median <"$work/floor")
gui=$(median <"$work/gui")
worst=$(sort -g "$work/medians" | tail -n1)
typical=$(median <"$work/medians")
printf '%-34s %12.1f %14s\n' "floor: Qt program, start and exit" "$floor" "$(instructions "$bare")" \
  "floor: with offscreen GUI object" "$gui" "$(instructions "$bare" gui)"
awk -v t="$typical" -v w="$worst" -v f="$floor" 'BEGIN {
  printf "median over the scenes %.1f ms (x%.2f the floor), slowest scene %.1f ms (x%.2f)\n", t, t / f, w, w / f }'
