#!/usr/bin/env bash
# Builds TAMRIK.EXE and runs it under DOSBox with the given switches, from
# C:\TOOLS, then CALLs the SETVAR.BAT it wrote.
#   tools/try_in_dosbox.sh /v000345 /nMYVAR /c$ /sL /i5
# With a display, DOSBox opens a window and stays at its prompt afterwards, so
# that you can go on by hand (type EXIT to leave). Without one (or with
# TRY_HEADLESS=1) it runs unseen and prints the screen, SETVAR.BAT and the
# exit code here. Needs cmake, g++ with g++-multilib, and dosbox.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/quietly.sh cmake --preset release
tools/quietly.sh cmake --build --preset release --target tamrik_exe probe_exe

try=build/try-dos
rm -rf "$try"
mkdir -p "$try/C/TOOLS" "$try/HOME"
cp build/release/dos/TAMRIK.EXE "$try/C/TOOLS/"
cp build/release/dos/PROBE.EXE "$try/C/"

headless=${TRY_HEADLESS:-}
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || headless=1

{
  printf '@ECHO OFF\r\nCLS\r\n'
  # A batch file reads "%" as the start of a variable and "%%" as one "%".
  printf 'C:\\TOOLS\\TAMRIK.EXE %s\r\n' "${*//\%/%%}"
  # A redirection on an IF line empties its file whatever the condition.
  printf 'SET EXIT=0, success\r\n'
  printf 'IF ERRORLEVEL 1 SET EXIT=1 to 254, a run-time error\r\n'
  printf 'IF ERRORLEVEL 255 SET EXIT=255, help or an error\r\n'
  printf 'ECHO %%EXIT%%>C:\\EXIT.TXT\r\n'
  [ -z "$headless" ] || printf 'C:\\PROBE.EXE DUMP C:\\SCREEN.BIN\r\n'
  printf 'IF EXIST C:\\TOOLS\\SETVAR.BAT CALL C:\\TOOLS\\SETVAR.BAT\r\n'
} >"$try/C/TRY.BAT"

{
  printf '[sdl]\noutput=surface\n[cpu]\ncycles=max\n[autoexec]\n'
  printf 'mount c "%s"\nc:\ncall TRY.BAT\n' "$PWD/$try/C"
  [ -z "$headless" ] || printf 'exit\n'
} >"$try/dosbox.conf"

if [ -z "$headless" ]; then
  HOME="$PWD/$try/HOME" dosbox -conf "$try/dosbox.conf"
  exit 0
fi

HOME="$PWD/$try/HOME" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 60 dosbox -conf "$try/dosbox.conf" >"$try/dosbox.log" 2>&1 || true
echo "--- the screen after TAMRIK.EXE"
# 25 rows of 80 cells (character, attribute), shown as text.
od -An -v -tu1 -w160 -N4000 "$try/C/SCREEN.BIN" | while read -r -a cells; do
  line=""
  for ((i = 0; i < ${#cells[@]}; i += 2)); do
    c=${cells[i]}
    if ((c >= 32 && c < 127)); then line+=$(printf "\\$(printf '%03o' "$c")"); else line+=" "; fi
  done
  echo "${line%"${line##*[! ]}"}"
done
echo "--- C:\\TOOLS\\SETVAR.BAT"
cat "$try/C/TOOLS/SETVAR.BAT" 2>/dev/null || echo "(not written)"
echo "--- exit code: $(tr -d '\r' <"$try/C/EXIT.TXT")"
