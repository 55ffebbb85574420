#!/usr/bin/env bash
# Installs what the tests need, builds every preset that CI uses and runs every
# suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ g++-multilib binutils libgtest-dev libbenchmark-dev tmux dosbox)
# The fuzz target is built with clang and linked with its libFuzzer runtime.
packages+=(clang libclang-rt-14-dev)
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

# The fuzz target: the whole program on arbitrary command tails for a bounded
# time, starting from the checked-in seeds (the worked examples). What it
# finds goes into the build folder, never into the seeds; a failing input is
# kept in build/fuzz/artifacts/.
echo "=== preset: fuzz"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
fuzz_dir="$PWD/build/fuzz"
mkdir -p "$fuzz_dir/corpus" "$fuzz_dir/artifacts"
if ! "$fuzz_dir/tests/fuzz/program_fuzz" -max_total_time="${TAMRIK_FUZZ_SECONDS:-60}" \
    -print_final_stats=1 -dict="$PWD/tests/fuzz/switches.dict" \
    -artifact_prefix="$fuzz_dir/artifacts/" "$fuzz_dir/corpus" "$PWD/tests/fuzz/corpus" \
    >"$fuzz_dir/fuzz.log" 2>&1; then
  tail -n 60 "$fuzz_dir/fuzz.log"
  echo "fuzz target failed; the input is in $fuzz_dir/artifacts/" >&2
  exit 1
fi
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$fuzz_dir/fuzz.log"
