#!/usr/bin/env bash
# Builds and runs the two benchmarks under an X server of their own and prints
# their numbers: start-up time and peak memory, and the cost of one carried
# move, each as a ratio against a bare Qt Widgets program. They only report;
# a slow result never makes this script fail.
#
#   scripts/bench.sh
#
# BENCH_BUILD_DIR sets the build folder (default build-bench/). STARTUP_RUNS
# (default 30) is how many fresh processes of each kind the start-up benchmark
# starts; CARRY_REPETITIONS (default 40) how many interleaved repetitions the
# carry benchmark runs of each (300 moves apiece). Each benchmark is stopped
# after 5 minutes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
runs=${STARTUP_RUNS:-30}
repetitions=${CARRY_REPETITIONS:-40}

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELVANE_BENCH=ON -DZELVANE_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target startup_bench carry_bench

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Wide enough for the carry benchmark's two windows side by side.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 2200x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 n <"$work/display" || { echo "bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$n"
export QT_QPA_PLATFORM=xcb
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
fi

echo
timeout 300 "$build/bench/startup_bench" --runs "$runs" --seconds 240 ||
  echo "bench: the start-up benchmark did not finish" >&2
echo
timeout 300 "$build/bench/carry_bench" --benchmark_color=false \
  --benchmark_repetitions="$repetitions" ||
  echo "bench: the carry benchmark did not finish" >&2
