#!/usr/bin/env bash
# Opening a large scene with the viewer: a generated sphere of 10^6 triangles with normals
# (79 MB of X-format text) written to a temporary folder, then, interleaved in each round, the
# library's Load of the file alone (with the scene reader's custom-record passes over it timed
# apart) and `ztarn-view FILE` from launch to its first frame on a private Xvfb screen, with
# the viewer's peak memory. Prints the medians and the ratios the viewer is held to.
#
#   bench/viewer_sphere.sh [runs] [build dir] [triangles]
#   defaults: 5 runs, build/release-bench, 1000000
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
build=${2:-build/release-bench}
triangles=${3:-1000000}
screen=${ZTARN_BENCH_SCREEN:-1920x1080x24}
viewer=$build/viewer/ztarn-view
writer=$build/bench/ztarn_write_sphere_x
loader=$build/bench/ztarn_time_x_load
for program in "$viewer" "$writer" "$loader"; do
  [ -x "$program" ] || { echo "missing $program: build $build first" >&2; exit 2; }
done
# shellcheck source=bench/lib/first_frame.sh
. bench/lib/first_frame.sh
start_xvfb "$screen"
file=$work/sphere.x
"$writer" "$triangles" "$file"
bytes=$(stat -c %s "$file")

: >"$work/load"
: >"$work/view"
for i in $(seq "$runs"); do
  "$loader" "$file" >>"$work/load"
  measure_first_frame 0 "$viewer" "$file" >>"$work/view"
  printf '\rround %d of %d' "$i" "$runs" >&2
done
echo >&2

load_ms=$(awk '{print $2}' "$work/load" | median)
records_ms=$(awk '{print $4}' "$work/load" | median)
view_ms=$(cut -d' ' -f1 "$work/view" | median)
peak_kb=$(cut -d' ' -f2 "$work/view" | median)
echo "sphere of $triangles triangles, $(( bytes / 1000000 )) MB; $runs runs, medians; screen $screen"
printf '%-44s %10.1f ms\n' "library Load of the file" "$load_ms"
printf '%-44s %10.1f ms (%.1f%% of the load)\n' "custom-record passes over its text" "$records_ms" \
  "$(awk -v r="$records_ms" -v l="$load_ms" 'BEGIN {print 100 * r / l}')"
printf '%-44s %10.1f ms (%.2fx the load)\n' "ztarn-view, launch to first frame" "$view_ms" \
  "$(awk -v v="$view_ms" -v l="$load_ms" 'BEGIN {print v / l}')"
printf '%-44s %10.0f MB (%.2fx the file)\n' "ztarn-view, peak memory" "$(( peak_kb / 1000 ))" \
  "$(awk -v p="$peak_kb" -v b="$bytes" 'BEGIN {print p * 1024 / b}')"
