#!/usr/bin/env bash
# Makes the README's pictures: the game, and the viewer showing the game's own cube scene, each
# in a window on a private Xvfb screen, written to docs/images/. Builds build/release (the
# folder `./make.sh run` uses) when its programs are missing.
#
#   docs/make_screenshots.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
source bench/lib/first_frame.sh

for tool in import xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages imagemagick, xdotool)" >&2; exit 2; }
done
if [ ! -x "$build/app/ztarn" ] || [ ! -x "$build/viewer/ztarn-view" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZTARN_TESTS=OFF -DZTARN_BENCH=OFF >/dev/null
  cmake --build "$build"
fi
mkdir -p docs/images
start_xvfb 1280x800x24

# shoot <png> <seconds to settle> <keys> <program> [arguments...]: starts the program, waits for
# its first frame, types the keys (none when "") and waits a moment more, and writes its window
# to the PNG.
shoot() {
  local png=$1 settle=$2 keys=$3 program=$4 pid window
  shift 4
  DISPLAY=$display ZTARN_TRACE_FIRST_FRAME=1 QT_QPA_PLATFORM=xcb "$program" "$@" 2>"$work/shot.log" &
  pid=$!
  for _ in $(seq 300); do grep -q '^first frame ' "$work/shot.log" && break; sleep 0.05; done
  window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" | head -n1)
  [ -n "$keys" ] && DISPLAY=$display xdotool key --window "$window" $keys
  sleep "$settle"
  DISPLAY=$display import -window "$window" "$png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "wrote $png"
}

shoot docs/images/game.png 1.5 "" "$build/app/ztarn"
# The game's own cube scene, seen along the diagonal of its box (key 1).
shoot docs/images/viewer.png 0.5 "1" "$build/viewer/ztarn-view" app/resources/ztarn_scene.x
