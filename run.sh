#!/usr/bin/env bash
# Builds the host program (installing the compiler and CMake first when they
# are missing) and runs it in the current directory with the given switches.
# The build stays quiet when it works; when it fails, its output is shown and
# the script stops there.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

"$top/tools/install_packages.sh" cmake ninja-build g++
"$top/tools/quietly.sh" cmake -S "$top" -B "$top/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTAMRIK_BUILD_TESTS=OFF -DTAMRIK_BUILD_DOS=OFF
"$top/tools/quietly.sh" cmake --build "$top/build/run" --target tamrik
exec "$top/build/run/src/tamrik" "$@"
