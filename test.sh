#!/usr/bin/env bash
# Installs what the tests need, builds every preset that CI uses and runs every
# suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ g++-multilib binutils libgtest-dev libbenchmark-dev tmux dosbox)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
for preset in debug sanitize; do
  echo "=== preset: $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
