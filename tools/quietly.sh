#!/usr/bin/env bash
# Runs a build step without showing its output, unless it fails: then the
# output is shown and the step's exit status is returned, so that a broken
# build never fails in silence.
#   tools/quietly.sh cmake --build build/run
output=$("$@" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
  printf '%s\n' "$output" >&2
  echo "the build failed ($1 exited with $status)" >&2
fi
exit "$status"
