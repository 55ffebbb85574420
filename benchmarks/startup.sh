#!/usr/bin/env bash
# What one run of TAMRIK costs on this machine, and how large the DOS program
# is: the median wall time and the instructions (callgrind) of the host
# program against /bin/true, each in a small environment and in one with 500
# more variables of 40 characters (a program that reads its environment
# badly shows there), the calls of malloc in one run when gdb is installed,
# and the sizes and the DOS memory of TAMRIK.EXE. It builds the release
# preset first (quietly; nothing is rebuilt when it is up to date). It
# reports figures only: nothing here passes or fails, and ./test.sh does not
# run it.
#   benchmarks/startup.sh            prints the figures
#   benchmarks/startup.sh --readme   also puts the table into CONTRIBUTING.md's speed section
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

# The two environments: a small one of five variables, as a login shell
# might hand on, and the same with 500 more variables of 40 characters each
# ("TAMRIK_BENCH_0001=" and 22 letters).
small_env=(env -i NullDir=1 "PATH=$PATH" "HOME=$HOME" TERM=xterm LANG=C.UTF-8)
large_env=("${small_env[@]}")
for i in $(seq 1 500); do large_env+=("$(printf 'TAMRIK_BENCH_%04d=abcdefghijklmnopqrstuv' "$i")"); done

# The median wall times of /bin/true and of the program, in microseconds,
# from one hyperfine run with both commands in the folder given, under the
# environment given. Without a shell (-N) the figures are the programs' own.
# The run writes SETVAR.BAT there each time, so the folder's file system is
# part of the figure.
wall_times() {
  local folder=$1
  shift
  (cd "$folder" && "$@" hyperfine -N --warmup 20 --min-runs 300 --export-csv "$scratch/times.csv" \
    /bin/true "$program ${args[*]}") >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  # The CSV's columns: command, mean, stddev, median, ...; seconds.
  awk -F, 'NR == 2 { t = $4 } NR == 3 { p = $4 } END { printf "%.0f %.0f\n", t * 1e6, p * 1e6 }' \
    "$scratch/times.csv"
}

# The instructions of one run of the command given, under ${environment[@]}.
instructions() {
  local out="$scratch/callgrind.out" text="$scratch/callgrind.log"
  (cd "$scratch" && "${environment[@]}" valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$@" 2>"$text" >/dev/null) || true
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$text"
}

# 17640 -> 17,640
thousands() { echo "$1" | sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta'; }

in_memory=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  in_memory=$(mktemp -d /dev/shm/tamrik-startup-XXXXXX)
  trap 'rm -rf "$scratch" "$log" "$in_memory"' EXIT
fi

table="| environment | instructions, tamrik | /bin/true | wall time on disk, tamrik | /bin/true | in memory (tmpfs), tamrik | /bin/true |
|---|---|---|---|---|---|---|"
for size in small large; do
  if [ "$size" = small ]; then
    environment=("${small_env[@]}") label="5 variables"
  else
    environment=("${large_env[@]}") label="505 variables"
  fi
  if command -v valgrind >/dev/null; then
    ours=$(thousands "$(instructions "$program" "${args[@]}")")
    theirs=$(thousands "$(instructions /bin/true)")
  else
    ours="not measured" theirs="(valgrind is not installed)"
  fi
  read -r true_disk ours_disk < <(wall_times "$scratch" "${environment[@]}")
  true_memory="-" ours_memory="-"
  [ -z "$in_memory" ] || read -r true_memory ours_memory < <(wall_times "$in_memory" "${environment[@]}")
  echo "$label: instructions $ours (/bin/true $theirs);" \
    "median wall time $ours_disk us (/bin/true $true_disk us), on tmpfs $ours_memory us" \
    "(/bin/true $true_memory us)"
  table+="
| $label | $ours | $theirs | $ours_disk µs | $true_disk µs | $ours_memory µs | $true_memory µs |"
done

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

if [ "${1:-}" = "--readme" ]; then
  heading="Measured on $(date -u +%Y-%m-%d) (commit $commit) by \`benchmarks/startup.sh\` on $(uname -m), $(nproc) processors: one run of \`tamrik ${args[*]}\` with \`NullDir=1\`, the release build (\`-static-pie\`); instructions by callgrind, wall time as the median of hyperfine's runs:"
  # The text between the two markers is replaced; everything else stays.
  HEADING=$heading TABLE=$table awk '
    /<!-- startup.sh begin -->/ {
      print; print ENVIRON["HEADING"]; print ""; print ENVIRON["TABLE"]; skip = 1; next
    }
    /<!-- startup.sh end -->/ { skip = 0 }
    !skip' "$root/CONTRIBUTING.md" >"$scratch/CONTRIBUTING.md"
  cp "$scratch/CONTRIBUTING.md" "$root/CONTRIBUTING.md"
fi
