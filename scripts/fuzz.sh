#!/usr/bin/env bash
# Builds the save-file fuzz target with clang (libFuzzer, ASan, UBSan) in a
# build folder of its own and runs it for a bounded time: save files through
# the readers, and board states saved and loaded back (fuzz/savefile_fuzz.cpp).
#
#   scripts/fuzz.sh [seconds]      default 60
#
# ZELVANE_FUZZ_BUILD sets the build folder (default /tmp/build-fuzz). The
# corpus grows in <build>/fuzz-corpus; a crashing input lands in
# <build>/fuzz-artifacts. Exits non-zero on a crash, a hang or a leak.
set -euo pipefail

seconds="${1:-60}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZELVANE_FUZZ_BUILD:-/tmp/build-fuzz}"

"$root/scripts/setup.sh" --fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DZELVANE_FUZZ=ON -DZELVANE_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" savefile_fuzz

corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"

# The reader takes at most 12,289 bytes of a file. Inputs may be well past
# that from the first second (-len_control=0: no slow growth of the length),
# and the seeds already reach past every bound of the reader.
"$build/fuzz/savefile_fuzz" \
  -max_total_time="$seconds" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -max_len=32768 \
  -len_control=0 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" \
  "$corpus" "$root/fuzz/seeds"
