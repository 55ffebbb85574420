#!/usr/bin/env bash
# What one run of TAMRIK costs on this machine, and how large the DOS program
# is: the median wall time of the host program against /bin/true (one
# side-by-side hyperfine run), the instructions of one run (callgrind) when
# valgrind is installed, the calls of malloc in one run when gdb is installed,
# and the sizes and the DOS memory of TAMRIK.EXE. It builds the release preset first (quietly;
# nothing is rebuilt when it is up to date). It reports figures only: nothing
# here passes or fails, and ./test.sh does not run it.
#
# Every run is the README's example with NullDir=1 and /b@, in a scratch
# folder that is removed afterwards, so the working tree is never written.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
program="$build/src/tamrik"
exe="$build/dos/TAMRIK.EXE"
args=(/v000345 /nMYVAR '/c$' /sL /i5 /b@)

"$root/tools/install_packages.sh" cmake ninja-build g++ g++-multilib hyperfine

log=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$log"' EXIT
cd "$root"
if [ ! -f "$build/CMakeCache.txt" ] && ! cmake --preset release >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
if ! cmake --build --preset release -j2 --target tamrik tamrik_exe >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

cd "$scratch"
export NullDir=1
"$program" "${args[@]}"
if [ ! -f SETVAR.BAT ]; then
  echo "startup.sh: the example run wrote no SETVAR.BAT" >&2
  exit 1
fi

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "unknown")
echo "TAMRIK start-up and size, $(date -u +%Y-%m-%d), commit $commit on $(uname -m):" \
  "${args[*]} with NullDir=1"

# One hyperfine run with both commands in the folder given; without a shell
# (-N) the figures are the programs' own. The run writes SETVAR.BAT there
# each time, so the folder's file system is part of the figure.
wall_time() {
  local label=$1
  (cd "$2" && hyperfine -N --warmup 20 --min-runs 300 --export-csv "$scratch/times.csv" \
    /bin/true "$program ${args[*]}") >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  # The CSV's columns: command, mean, stddev, median, ...; seconds.
  awk -F, -v label="$label" 'NR == 2 { t = $4 } NR == 3 { p = $4 }
    END { printf "%-21s %.0f us per run, /bin/true %.0f us: ratio %.2f\n",
                 label, p * 1e6, t * 1e6, p / t }' "$scratch/times.csv"
}
wall_time "wall time, median:" "$scratch"
# In memory (tmpfs) the file's creation and rename cost next to nothing, so
# what is left is the start-up itself.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  in_memory=$(mktemp -d /dev/shm/tamrik-startup-XXXXXX)
  trap 'rm -rf "$scratch" "$log" "$in_memory"' EXIT
  wall_time "  on tmpfs:" "$in_memory"
fi

if command -v valgrind >/dev/null; then
  valgrind --tool=callgrind --callgrind-out-file="$scratch/callgrind.out" \
    "$program" "${args[@]}" 2>"$scratch/callgrind.log"
  instructions=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$scratch/callgrind.log")
  echo "instructions:         $instructions per run (callgrind)"
else
  echo "instructions:         not measured (valgrind is not installed)"
fi

# The release program is linked statically, so its malloc is the C library's
# own copy inside it, which memcheck does not replace and cannot count. A
# breakpoint on malloc sees every call, the C library's start-up included.
if command -v gdb >/dev/null; then
  cat >"$scratch/count.gdb" <<'EOF'
set pagination off
set confirm off
set breakpoint pending on
set $calls = 0
break malloc
commands
silent
set $calls = $calls + 1
continue
end
run
printf "malloc calls: %d\n", $calls
EOF
  gdb -q -batch -x "$scratch/count.gdb" --args "$program" "${args[@]}" >"$scratch/gdb.log" 2>&1
  calls=$(sed -n 's/^malloc calls: \([0-9]*\)$/\1/p' "$scratch/gdb.log")
  echo "malloc:               ${calls:-not counted} calls per run, start-up included (gdb breakpoint)"
else
  echo "malloc:               not counted (gdb is not installed)"
fi

# The MZ header of TAMRIK.EXE: bytes in the last page (offset 2),
# 512-byte pages (4), header paragraphs (8), minimum (10) and maximum (12)
# extra paragraphs.
word() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
last_page=$(word "$exe" 2)
pages=$(word "$exe" 4)
header=$(word "$exe" 8)
min_extra=$(word "$exe" 10)
max_extra=$(word "$exe" 12)
file_size=$((last_page == 0 ? pages * 512 : (pages - 1) * 512 + last_page))
load=$(((file_size - header * 16 + 15) / 16))
memory=$((16 + load + min_extra))
echo "TAMRIK.EXE:           $(stat -c %s "$exe") bytes"
echo "DOS memory:           $memory paragraphs ($((memory * 16)) bytes): PSP 16," \
  "load module $load, extra $min_extra (minimum; maximum $max_extra)"
