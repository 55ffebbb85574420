#!/usr/bin/env bash
# Builds the host program and runs it with the given switches.
set -euo pipefail
cd "$(dirname "$0")"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
if [ ! -x build/release/src/tamrik ]; then
  echo "The program flow is not built yet; the libraries and tests are."
  exit 0
fi
build/release/src/tamrik "$@"
