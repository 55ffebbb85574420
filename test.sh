#!/usr/bin/env bash
# Installs what the tests need, refuses unformatted code, builds every preset
# that CI uses and runs every suite through CTest. The last line counts every
# test: "tests: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ g++-multilib binutils libgtest-dev libbenchmark-dev tmux dosbox)
# strace holds the host program in a system call while a test signals it.
packages+=(strace)
# The fuzz target is built with clang and linked with its libFuzzer runtime.
packages+=(clang libclang-rt-14-dev)
# The format check below.
packages+=(clang-format)
# The release: tools/release.sh zips the packages, the tests unzip them and
# read the manual page with groff and man (groff and bsdextrautils' col also
# render it into the packages' TAMRIK.TXT); the help screen's picture needs
# zlib and the console font of console-data.
packages+=(zip unzip groff man-db bsdextrautils zlib1g-dev console-data)
# The Windows program: cross-built with mingw-w64 (the posix thread model,
# whose C++ library GoogleTest needs), tested under wine with GoogleTest
# built from its Debian sources.
packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
packages+=(binutils-mingw-w64-x86-64)
packages+=(wine wine64 googletest)
tools/install_packages.sh "${packages[@]}"

# Every tracked C++ file must already be in the form that .clang-format gives.
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "test.sh runs in a git checkout: the format check reads the tracked files" >&2
  exit 1
fi
mapfile -t sources < <(git ls-files '*.h' '*.cc')
if [ ${#sources[@]} -eq 0 ]; then
  echo "no tracked .h or .cc files to check" >&2
  exit 1
fi
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "unformatted code (above): run clang-format -i on those files, or on every one with" >&2
  echo "  git ls-files '*.h' '*.cc' | xargs clang-format -i" >&2
  exit 1
fi
echo "format: ${#sources[@]} C++ files as .clang-format wants them"

# The wine server that the Windows suites share, started apart from this
# script's output: one that a test or a build step started would keep their
# pipes open, and CTest or the build would wait for it. It needs a wine
# prefix, which the first run of wine makes (in a few seconds); the server
# of that run goes before the lasting one starts.
if [ ! -d "${WINEPREFIX:-$HOME/.wine}" ]; then
  WINEDEBUG=-all wine wineboot --init </dev/null >/dev/null 2>&1 || true
  wineserver -w
fi
setsid wineserver -p </dev/null >/dev/null 2>&1 &

jobs=$(nproc)
passed=0
failed=0
# The windows preset cross-builds tamrik.exe and runs its suites under wine.
for preset in debug sanitize windows; do
  echo "=== preset: $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  junit="$PWD/build/$preset/ctest-junit.xml"
  rm -f "$junit"
  status=0
  ctest --preset "$preset" -j "$jobs" --output-junit "$junit" || status=$?
  # One <testcase ... status="..."> per test. Only "run" is a pass; "fail",
  # "notrun" (a skip, but also a test program that is missing) and "disabled"
  # all count as failed, so that no test drops out of the count unseen.
  statuses=$( (grep -oE '<testcase [^>]*status="[a-z]+"' "$junit" 2>/dev/null || true) |
    sed -E 's/.*status="([a-z]+)"/\1/')
  if [ -z "$statuses" ]; then
    echo "CTest reported no test results for preset $preset" >&2
    echo "tests: $passed passed, $((failed + 1)) failed"
    exit 1
  fi
  ok=$(grep -cx run <<<"$statuses" || true)
  bad=$(grep -cvx run <<<"$statuses" || true)
  passed=$((passed + ok))
  failed=$((failed + bad))
  if [ "$status" -ne 0 ] || [ "$bad" -ne 0 ]; then
    [ "$bad" -ne 0 ] || echo "ctest exited with $status" >&2
    echo "tests: $passed passed, $failed failed"
    exit 1
  fi
done

# The fuzz target: the whole program on arbitrary command tails for a bounded
# time, starting from the checked-in seeds. What it finds goes into the build
# folder, never into the seeds; a failing input is kept in
# build/fuzz/artifacts/.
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
