#!/usr/bin/env bash
# Starts the wine server that every run of wine in the test suites shares,
# detached from the caller's output: a server that a test or a build step
# started would keep their pipes open, and CTest or the build would wait for
# it. `wineserver -p` stays until it is killed; when one runs already, the
# new one simply ends. The first run of wine makes the prefix (in a few
# seconds); the server of that run goes before the lasting one starts.
set -euo pipefail
if [ ! -d "${WINEPREFIX:-$HOME/.wine}" ]; then
  WINEDEBUG=-all wine wineboot --init </dev/null >/dev/null 2>&1 || true
  wineserver -w
fi
setsid wineserver -p </dev/null >/dev/null 2>&1 &
