#!/usr/bin/env bash
# Builds the host program (installing the compiler and CMake first when they
# are missing) and runs it in the current directory with the given switches.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/install_packages.sh" cmake ninja-build g++
cmake -S "$top" -B "$top/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTAMRIK_BUILD_TESTS=OFF -DTAMRIK_BUILD_DOS=OFF >/dev/null
cmake --build "$top/build/run" --target tamrik >/dev/null
exec "$top/build/run/src/tamrik" "$@"
