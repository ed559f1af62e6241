#!/usr/bin/env bash
# Sets up, builds, and starts the window in the current folder, where the
# save file lives.
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
BUILD_TARGETS=zelvane "$root/scripts/build.sh"
cd "$here"
exec "${BUILD_DIR:-$root/build}/board/zelvane"
