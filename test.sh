#!/usr/bin/env bash
# Installs what the tests need, builds every preset that CI uses and runs every
# suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ g++-multilib binutils libgtest-dev libbenchmark-dev tmux dosbox)
# The fuzz target is built with clang and linked with its libFuzzer runtime.
packages+=(clang libclang-rt-14-dev)
tools/install_packages.sh "${packages[@]}"

jobs=$(nproc)
passed=0
failed=0
for preset in debug sanitize; do
  echo "=== preset: $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  log="build/$preset/ctest.log"
  status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log" || status=$?
  # "100% tests passed, 0 tests failed out of 129"
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -z "$summary" ]; then
    echo "no CTest summary for preset $preset" >&2
    exit 1
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$status" -eq 0 ] || { echo "tests: $passed passed, $failed failed"; exit "$status"; }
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
  echo "tests: $passed passed, $((failed + 1)) failed"
  exit 1
fi
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$fuzz_dir/fuzz.log"
# The fuzz run counts as one more passed test.
passed=$((passed + 1))
echo "tests: $passed passed, $failed failed"
