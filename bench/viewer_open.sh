#!/usr/bin/env bash
# Opening a real scene file with the viewer, command line to pixels on the screen: for each
# file of the shared scene folder, the median time from launching `ztarn-view FILE` to the
# first frame on a private Xvfb screen that shows the scene, beside the bare Qt Widgets window
# (the floor: a process that shows a window and nothing else).
#
#   bench/viewer_open.sh [runs] [build dir] [folder]
#   defaults: 7 runs, build/release-bench, ../shared/xfiles
#   (./make.sh bench --benchmark_filter=NONE builds that directory)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-7}
build=${2:-build/release-bench}
folder=${3:-../shared/xfiles}
screen=${ZTARN_BENCH_SCREEN:-1920x1080x24}
viewer=$build/viewer/ztarn-view
bare=$build/bench/ztarn_bare_window
for program in "$viewer" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build $build first" >&2; exit 2; }
done
shopt -s nullglob
files=("$folder"/*.x)
[ ${#files[@]} -gt 0 ] || { echo "no scene files in $folder" >&2; exit 2; }
# shellcheck source=bench/lib/first_frame.sh
. bench/lib/first_frame.sh
start_xvfb "$screen"

: >"$work/bare"
for file in "${files[@]}"; do : >"$work/$(basename "$file")"; done
for i in $(seq "$runs"); do
  measure_first_frame 0 "$bare" >>"$work/bare"
  for file in "${files[@]}"; do
    measure_first_frame 0 "$viewer" "$file" >>"$work/$(basename "$file")"
  done
  printf '\rround %d of %d' "$i" "$runs" >&2
done
echo >&2

echo "screen $screen, $runs runs each, medians of launch to first frame"
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
printf '%-32s %10s %12s\n' "file" "size (KB)" "first (ms)"
for file in "${files[@]}"; do
  name=$(basename "$file")
  ms=$(cut -d' ' -f1 "$work/$name" | median)
  printf '%-32s %10.0f %12.1f\n' "$name" "$(( $(stat -c %s "$file") ))e-3" "$ms"
done
printf '%-32s %10s %12.1f\n' "(bare Qt window, no file)" "" "$bare_ms"
