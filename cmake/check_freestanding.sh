#!/usr/bin/env bash
# Compiles every core source (all of src/ but platform/) as 16-bit freestanding
# code and rejects objects that need the heap, exceptions or the C++ runtime.
# Usage: check_freestanding.sh SRC_DIR OUT_DIR
set -euo pipefail
src=$1
out=$2
mkdir -p "$out"
flags=(-std=c++20 -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti
       -fno-threadsafe-statics -fno-pic -fno-asynchronous-unwind-tables -nostdlib
       -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror
       -I "$src")
# Symbols a freestanding core must never need.
forbidden='^(_Znw|_Zna|_Zdl|_Zda|__cxa_|__gxx_personality|_Unwind_|malloc$|calloc$|realloc$|free$|_ZSt)'
status=0
count=0
for dir in driver text console screen; do
  [ -d "$src/$dir" ] || continue
  while IFS= read -r -d '' file; do
    obj="$out/$(echo "${file#$src/}" | tr / _).o"
    if ! g++ "${flags[@]}" -c "$file" -o "$obj"; then
      echo "FAILED to compile for 16-bit DOS: $file"
      status=1
      continue
    fi
    count=$((count + 1))
    bad=$(nm -u "$obj" | awk '{print $2}' | grep -E "$forbidden" || true)
    if [ -n "$bad" ]; then
      echo "FORBIDDEN runtime symbols in $file:"
      echo "$bad"
      status=1
    fi
  done < <(find "$src/$dir" -name '*.cc' -print0 | sort -z)
done
echo "freestanding check: $count core sources compiled for 16-bit real mode"
[ "$count" -gt 0 ] || status=1
exit $status
