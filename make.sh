#!/usr/bin/env bash
# Z-Tarn's one entry for building, running and testing.
#   ./make.sh run     install what is missing, build, start the game
#   ./make.sh test    install what is missing, build with sanitizers, run every test
#   ./make.sh bench   build optimised and run the benchmarks (extra arguments go to the runner)
#   ./make.sh fuzz [seconds] [fuzz_xloader|fuzz_scene_records]   build a fuzzer with clang and run it
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libfontconfig-dev libgtest-dev
          libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 xvfb xauth
          desktop-file-utils qt6-image-formats-plugins shared-mime-info libxml2-utils libosmesa6-dev locales
          zlib1g-dev bubblewrap clang libclang-rt-14-dev)
JOBS=$(nproc 2>/dev/null || echo 2)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Makes the German locale (decimal comma) available if it is not; false when it cannot be made.
COMMA_LOCALE=de_DE.UTF-8
make_comma_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  command -v locale-gen >/dev/null && [ -f /etc/locale.gen ] || return 1
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if grep -q "^# *$COMMA_LOCALE UTF-8" /etc/locale.gen; then
    $sudo sed -i "s/^# *$COMMA_LOCALE UTF-8/$COMMA_LOCALE UTF-8/" /etc/locale.gen || return 1
  elif ! grep -q "^$COMMA_LOCALE UTF-8" /etc/locale.gen; then
    echo "$COMMA_LOCALE UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null || return 1
  fi
  $sudo locale-gen >/dev/null 2>&1 || return 1
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'
}

configure_and_build() {  # dir, then cmake arguments
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

configure_fuzz() {
  CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZTARN_FUZZ=ON \
    -DZTARN_TESTS=OFF -DZTARN_BENCH=OFF >/dev/null
}

run_fuzzer() {  # seconds, target
  local seeds dict
  case "$2" in
    fuzz_xloader) seeds=fuzz/corpus dict=fuzz/xloader.dict ;;
    fuzz_scene_records) seeds=fuzz/corpus_records dict=fuzz/scene_records.dict ;;
    *) echo "unknown fuzz target: $2" >&2; exit 2 ;;
  esac
  cmake --build build/fuzz -j "$JOBS" --target "$2"
  mkdir -p "build/fuzz/corpus_$2"
  "./build/fuzz/fuzz/$2" -max_total_time="$1" -dict="$dict" "build/fuzz/corpus_$2" "$seeds"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  run)
    install_missing
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZTARN_TESTS=OFF -DZTARN_BENCH=OFF
    exec ./build/release/app/ztarn "$@"
    ;;
  test)
    install_missing
    # An optimised build of everything with warnings as errors: the optimiser finds warnings
    # a debug build does not. The out-of-memory tests bound the address space, which the
    # sanitizers' own reservations exceed: they run in this build.
    configure_and_build build/plain -DCMAKE_BUILD_TYPE=Release -DZTARN_BENCH=OFF -DZTARN_WERROR=ON
    ctest --test-dir build/plain --output-on-failure -R OutOfMemory
    # The 3D library's threads under ThreadSanitizer (a report ends the run with a failure): its
    # pool, the rasterizer's bands and a frame presented from several threads. Only the library
    # and its tests are built in this folder.
    configure_and_build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZTARN_SANITIZE_THREAD=ON -DZTARN_BENCH=OFF
    ./build/tsan/tests/platform/rm/test_rm --gtest_filter='WorkerPool*:ThreadCount*:ControlGroups*:RasterThreads*:DevicePresent*'
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DZTARN_SANITIZE=ON
    ctest --test-dir build/asan --output-on-failure -j "$JOBS" "$@"
    # Once more under a locale whose decimal separator is a comma.
    if make_comma_locale; then
      echo "Running the tests again under $COMMA_LOCALE"
      LANG=$COMMA_LOCALE LC_ALL=$COMMA_LOCALE ctest --test-dir build/asan --output-on-failure -j "$JOBS" "$@"
    else
      echo "Locale $COMMA_LOCALE cannot be made here: the tests under a decimal comma are skipped"
    fi
    # The fuzzers, built with clang (so that the project keeps building with it), each run briefly.
    configure_fuzz
    for target in fuzz_xloader fuzz_scene_records; do
      run_fuzzer 5 "$target"
    done
    ;;
  bench)
    install_missing
    configure_and_build build/release-bench -DCMAKE_BUILD_TYPE=Release -DZTARN_TESTS=OFF
    ./build/release-bench/bench/ztarn_bench "$@"
    ;;
  fuzz)
    install_missing
    configure_fuzz
    run_fuzzer "${1:-60}" "${2:-fuzz_xloader}"
    ;;
  *)
    echo "usage: ./make.sh run | test | bench | fuzz [seconds] [target]" >&2
    exit 2
    ;;
esac
