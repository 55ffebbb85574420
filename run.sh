#!/usr/bin/env bash
# Builds the host program (installing the compiler and CMake first when they
# are missing) and runs it in the current directory with the given switches.
# The build stays quiet when it works; when it fails, its output is shown and
# the script stops there.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

quietly() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    printf '%s\n' "$output" >&2
    echo "run.sh: the build failed ($1 exited with $status)" >&2
    exit "$status"
  fi
}

"$top/tools/install_packages.sh" cmake ninja-build g++
quietly cmake -S "$top" -B "$top/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTAMRIK_BUILD_TESTS=OFF -DTAMRIK_BUILD_DOS=OFF
quietly cmake --build "$top/build/run" --target tamrik
exec "$top/build/run/src/tamrik" "$@"
