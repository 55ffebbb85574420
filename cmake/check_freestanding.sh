#!/usr/bin/env bash
# Rejects 16-bit objects that reach for the heap, exceptions or the C++
# runtime, none of which exists on DOS. It reads the objects (or archives of
# them) that the DOS build has compiled, so the flags and the list of sources
# stay with CMake. Those objects hold GCC's link-time-optimisation code, whose
# symbol table only an nm with GCC's LTO plugin reads: gcc-nm.
# Usage: check_freestanding.sh NM OBJECT_OR_ARCHIVE...
set -euo pipefail
nm=$1
shift
# Symbols that mean the heap (operator new and delete, malloc), exceptions
# (personality, unwinder) or the C++ runtime (__cxa_*, std::).
forbidden='^(_Znw|_Zna|_Zdl|_Zda|__cxa_|__gxx_personality|_Unwind_|malloc$|calloc$|realloc$|free$|_ZSt)'
status=0
objects=0
for file in "$@"; do
  # One line per symbol: "file[member]: name type value size" (POSIX form);
  # the types U, v and w are symbols the object needs from elsewhere.
  if ! table=$("$nm" -A -P "$file" 2>&1) || grep -q 'plugin needed' <<<"$table"; then
    echo "cannot read the symbols of $file:"
    echo "$table"
    status=1
    continue
  fi
  # A file whose table shows nothing defined was not read at all.
  defined=$(awk '$3 !~ /^[Uvw]$/ {print $1}' <<<"$table" | sort -u | wc -l)
  if [ "$defined" -eq 0 ]; then
    echo "no symbols read from $file"
    status=1
    continue
  fi
  objects=$((objects + defined))
  bad=$(awk -v re="$forbidden" '$3 ~ /^[Uvw]$/ && $2 ~ re {print $1, $2}' <<<"$table")
  if [ -n "$bad" ]; then
    echo "FORBIDDEN runtime symbols (object: symbol):"
    echo "$bad"
    status=1
  fi
done
echo "freestanding check: $objects 16-bit objects in $# files"
exit $status
