#!/usr/bin/env bash
# Installs what the tests need, refuses unformatted code, builds every preset
# and runs its suites through CTest, then fuzzes the whole program for a
# while. The last line counts every test: "tests: N passed, N failed".
#   ./test.sh              every step, in the order of ./test.sh --list
#   ./test.sh STEP...      only those steps (packages, format, a preset, fuzz)
# It also runs in an unpacked source archive, without git: what needs a git
# checkout is left out, and the line before the count says so.
set -euo pipefail
cd "$(dirname "$0")"

# Every preset that builds and tests; the windows preset cross-builds
# tamrik.exe and runs its suites under wine (its CTest fixture starts the
# wine server).
presets=(debug sanitize windows release)
steps=(packages format "${presets[@]}" fuzz)

passed=0
failed=0
left_out=()

# The count, after what was left out and why; then the exit status.
finish() {
  local reason
  for reason in "${left_out[@]}"; do echo "left out: $reason"; done
  echo "tests: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}

fail() {
  echo "$1" >&2
  failed=$((failed + 1))
  finish
}

# A git checkout, or a tree unpacked from tamrik-VERSION.tar.gz.
in_git_checkout() {
  [ -e .git ] && git rev-parse --is-inside-work-tree >/dev/null 2>&1
}

install_packages() {
  local packages=(cmake ninja-build g++ g++-multilib binutils libgtest-dev libbenchmark-dev tmux dosbox)
  # strace holds the host program in a system call while a test signals it.
  packages+=(strace)
  # The DOS instruction profiler runs TAMRIK.EXE in unicorn's CPU emulator.
  packages+=(python3-unicorn)
  # The fuzz target is built with clang and linked with its libFuzzer runtime.
  packages+=(clang libclang-rt-14-dev)
  # The format check.
  packages+=(clang-format)
  # The release: tools/release.sh zips the packages, the tests unzip them and
  # read the manual page with groff, mandoc and man (groff and bsdextrautils'
  # col also render it into the packages' TAMRIK.TXT); the help screen's
  # picture needs zlib and the console font of console-data.
  packages+=(zip unzip groff mandoc man-db bsdextrautils zlib1g-dev console-data)
  # The Windows program: cross-built with mingw-w64 (the posix thread model,
  # whose C++ library GoogleTest needs), tested under wine with GoogleTest
  # built from its Debian sources.
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
  packages+=(binutils-mingw-w64-x86-64)
  packages+=(wine wine64 googletest)
  tools/install_packages.sh "${packages[@]}"
}

# Every C++ file must already be in the form that .clang-format gives: the
# tracked files of a checkout, or every file of an unpacked source archive
# outside the build folders.
check_format() {
  local sources
  if in_git_checkout; then
    mapfile -t sources < <(git ls-files '*.h' '*.cc')
  else
    mapfile -t sources < <(find . \( -path ./build -o -path './build-*' -o -path ./out \) -prune \
      -o -type f \( -name '*.h' -o -name '*.cc' \) -print | sort)
  fi
  [ ${#sources[@]} -gt 0 ] || fail "no .h or .cc files to check"
  if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "unformatted code (above): run clang-format -i on those files, or on every one with" >&2
    echo "  git ls-files '*.h' '*.cc' | xargs clang-format -i" >&2
    fail "format check failed"
  fi
  echo "format: ${#sources[@]} C++ files as .clang-format wants them"
}

# Configures, builds and tests one preset, with warnings as errors, and adds
# its tests to the count.
run_preset() {
  local preset=$1 jobs
  jobs=$(nproc)
  echo "=== preset: $preset"
  cmake --preset "$preset" -DTAMRIK_WERROR=ON
  cmake --build --preset "$preset" -j "$jobs"
  local junit="$PWD/build/$preset/ctest-junit.xml"
  rm -f "$junit"
  local status=0
  ctest --preset "$preset" -j "$jobs" --output-junit "$junit" || status=$?
  # One <testcase ... status="..."> per test. Only "run" is a pass; "fail",
  # "notrun" (a skip, but also a test program that is missing) and "disabled"
  # all count as failed, so that no test drops out of the count unseen.
  local statuses ok bad
  statuses=$( (grep -oE '<testcase [^>]*status="[a-z]+"' "$junit" 2>/dev/null || true) |
    sed -E 's/.*status="([a-z]+)"/\1/')
  [ -n "$statuses" ] || fail "CTest reported no test results for preset $preset"
  ok=$(grep -cx run <<<"$statuses" || true)
  bad=$(grep -cvx run <<<"$statuses" || true)
  passed=$((passed + ok))
  failed=$((failed + bad))
  if [ "$status" -ne 0 ] || [ "$bad" -ne 0 ]; then
    [ "$bad" -ne 0 ] || fail "ctest exited with $status"
    finish
  fi
}

# The fuzz target: the whole program on arbitrary command tails for a bounded
# time, starting from the checked-in seeds. What it finds goes into the build
# folder, never into the seeds; a failing input is kept in
# build/fuzz/artifacts/. The run counts as one test.
run_fuzz() {
  echo "=== preset: fuzz"
  cmake --preset fuzz -DTAMRIK_WERROR=ON
  cmake --build --preset fuzz -j "$(nproc)"
  local fuzz_dir="$PWD/build/fuzz"
  mkdir -p "$fuzz_dir/corpus" "$fuzz_dir/artifacts"
  if ! "$fuzz_dir/tests/fuzz/program_fuzz" -max_total_time="${TAMRIK_FUZZ_SECONDS:-60}" \
      -print_final_stats=1 -dict="$PWD/tests/fuzz/switches.dict" \
      -artifact_prefix="$fuzz_dir/artifacts/" "$fuzz_dir/corpus" "$PWD/tests/fuzz/corpus" \
      >"$fuzz_dir/fuzz.log" 2>&1; then
    tail -n 60 "$fuzz_dir/fuzz.log"
    fail "fuzz target failed; the input is in $fuzz_dir/artifacts/"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$fuzz_dir/fuzz.log"
  passed=$((passed + 1))
}

run_step() {
  case $1 in
    packages) install_packages ;;
    format) check_format ;;
    fuzz) run_fuzz ;;
    *) run_preset "$1" ;;
  esac
}

main() {
  if [ "${1:-}" = --list ]; then
    echo "${steps[*]}"
    exit 0
  fi
  local step known s
  for step in "$@"; do
    known=no
    for s in "${steps[@]}"; do [ "$s" != "$step" ] || known=yes; done
    if [ "$known" = no ]; then
      echo "usage: ./test.sh [--list | STEP...]; the steps: ${steps[*]}" >&2
      exit 2
    fi
  done
  [ $# -gt 0 ] || set -- "${steps[@]}"
  if ! in_git_checkout; then
    left_out+=("the release package tests: tools/release.sh makes the source archives with git archive, and this tree is not a git checkout")
  fi
  for step in "$@"; do run_step "$step"; done
  finish
}

main "$@"
