#!/usr/bin/env bash
# What one run of TAMRIK.EXE costs on a 386 and a 486: DOSBox emulates the
# processor at a fixed rate (core=normal, cputype=386) while BENCH.EXE starts
# the README's example there again and again and counts the BIOS timer's
# ticks, so the figure is the emulated machine's time, not the host's. It
# times the shipped TAMRIK.EXE and the plain linked image (made from the
# linked ELF file in dos/linked/) and prints milliseconds per run and their
# ratio for each rate; when the two are the same file it is timed once.
# SHIPPED=path times another TAMRIK.EXE as the shipped one, such as an older
# build's.
#   benchmarks/dos_run.sh            prints the table
#   benchmarks/dos_run.sh --readme   also puts it into CONTRIBUTING.md's speed section
# It builds the release preset first (quietly). It passes or fails nothing, and
# ./test.sh does not run it. Needs cmake, g++-multilib and dosbox.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
preset=${DOS_RUN_PRESET:-release}
build="$root/build/$preset"
args='/v000345 /nMYVAR /c$ /sL /i5'
# DOSBox's cycles per emulated millisecond: 3,000 is a slow 386; 26,800 is
# about what a 486DX2 at 66 MHz gives. The runs at each rate take a few
# seconds of the emulated clock, so that the last tick's part weighs little.
rates=(3000 26800)
counts=(500 3000)

cd "$root"
tools/quietly.sh cmake --preset "$preset"
tools/quietly.sh cmake --build --preset "$preset" -j2 --target tamrik_exe bench_exe

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/C/SHIPPED" "$scratch/C/PLAIN" "$scratch/HOME"
shipped_exe=${SHIPPED:-$build/dos/TAMRIK.EXE}
cp "$shipped_exe" "$scratch/C/SHIPPED/TAMRIK.EXE"
objcopy -O binary "$build/dos/linked/TAMRIK.EXE.elf" "$scratch/C/PLAIN/TAMRIK.EXE"
same=0
cmp -s "$scratch/C/SHIPPED/TAMRIK.EXE" "$scratch/C/PLAIN/TAMRIK.EXE" && same=1
cp "$build/dos/BENCH.EXE" "$scratch/C/"

# Prints the ticks of `runs` runs of one program at one rate.
measure() {
  local rate=$1 runs=$2 folder=$3
  rm -f "$scratch/C/RESULT.TXT"
  printf '@ECHO OFF\r\nC:\\BENCH.EXE C:\\RESULT.TXT %s C:\\%s\\TAMRIK.EXE %s\r\n' \
    "$runs" "$folder" "$args" >"$scratch/C/RUN.BAT"
  printf '[sdl]\noutput=surface\n[dosbox]\nmachine=svga_s3\n' >"$scratch/dosbox.conf"
  printf '[cpu]\ncore=normal\ncputype=386\ncycles=fixed %s\n' "$rate" >>"$scratch/dosbox.conf"
  printf '[mixer]\nnosound=true\n[autoexec]\nmount c "%s"\nc:\ncall RUN.BAT\nexit\n' \
    "$scratch/C" >>"$scratch/dosbox.conf"
  HOME="$scratch/HOME" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 900 dosbox -conf "$scratch/dosbox.conf" >"$scratch/dosbox.log" 2>&1 || true
  if [ ! -f "$scratch/C/RESULT.TXT" ]; then
    echo "dos_run.sh: BENCH.EXE left no result for $folder at $rate cycles" >&2
    cat "$scratch/dosbox.log" >&2
    exit 1
  fi
  tr -d '\r' <"$scratch/C/RESULT.TXT" | awk '{ print $2 }'
}

# A tick of the BIOS timer is 65,536 / 1,193,182 seconds.
per_run() { awk -v t="$1" -v n="$2" 'BEGIN { printf "%.2f", t * 65536 / 1193.182 / n }'; }

shipped_size=$(stat -c %s "$scratch/C/SHIPPED/TAMRIK.EXE")
plain_size=$(stat -c %s "$scratch/C/PLAIN/TAMRIK.EXE")
# 17640 -> 17,640
thousands() { echo "$1" | sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta'; }
commit=$(git rev-parse --short HEAD 2>/dev/null || echo "unknown")
plain_title="plain image, $(thousands "$plain_size") bytes"
[ "$same" = 0 ] || plain_title="plain image (the same file)"
table="| DOSBox cycles (core=normal, cputype=386) | TAMRIK.EXE, $(thousands "$shipped_size") bytes | $plain_title | ratio |
|---|---|---|---|"
for i in "${!rates[@]}"; do
  rate=${rates[i]} runs=${counts[i]}
  shipped=$(per_run "$(measure "$rate" "$runs" SHIPPED)" "$runs")
  plain=$shipped
  [ "$same" = 1 ] || plain=$(per_run "$(measure "$rate" "$runs" PLAIN)" "$runs")
  ratio=$(awk -v s="$shipped" -v p="$plain" 'BEGIN { printf "%.2f", (p > 0 ? s / p : 0) }')
  table+="
| $(thousands "$rate"), $(thousands "$runs") runs | $shipped ms | $plain ms | $ratio |"
done

heading="Measured on $(date -u +%Y-%m-%d) (commit $commit), runs of \`TAMRIK $args\` under DOSBox $(dosbox --version 2>/dev/null | sed -n 's/^DOSBox version \([^,]*\),.*/\1/p'), per run:"
echo "$heading"
echo
echo "$table"

if [ "${1:-}" = "--readme" ]; then
  # The text between the two markers is replaced; everything else stays.
  HEADING=$heading TABLE=$table awk '
    /<!-- dos_run.sh begin -->/ {
      print; print ENVIRON["HEADING"]; print ""; print ENVIRON["TABLE"]; skip = 1; next
    }
    /<!-- dos_run.sh end -->/ { skip = 0 }
    !skip' CONTRIBUTING.md >"$scratch/CONTRIBUTING.md"
  cp "$scratch/CONTRIBUTING.md" CONTRIBUTING.md
fi
