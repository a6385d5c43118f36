#!/usr/bin/env bash
# Compares a built module's exported names with cmake/orvu.exports, exactly:
# a missing name and an extra name both fail.
# Usage: scripts/check-exports.sh linux build/bin/liborvu.so
#        scripts/check-exports.sh windows build-mingw/bin/orvu.dll
set -euo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: $0 linux|windows LIBRARY" >&2
  exit 2
fi
kind=$1
library=$2
expected_list="$(cd "$(dirname "$0")/.." && pwd)/cmake/orvu.exports"

if [ ! -f "$library" ]; then
  echo "check-exports: $library does not exist" >&2
  exit 1
fi

list_linux() {
  nm -D --defined-only "$library" | awk '{print $NF}'
}

# The Export Name Pointer table of objdump -p: lines "[ordinal] name"
# between its heading and the next blank line.
list_windows() {
  x86_64-w64-mingw32-objdump -p "$library" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ {inside = 1; next}
         inside && NF == 0 {inside = 0}
         inside {print $NF}'
}

case "$kind" in
  linux) actual=$(list_linux | sort) ;;
  windows) actual=$(list_windows | sort) ;;
  *) echo "check-exports: unknown kind $kind" >&2; exit 2 ;;
esac
expected=$(grep -v '^[[:space:]]*$' "$expected_list" | sort)

if [ -z "$actual" ]; then
  echo "check-exports: found no exported names in $library" >&2
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  echo "check-exports: $library exports differ from cmake/orvu.exports" >&2
  diff <(echo "$expected") <(echo "$actual") | sed -n 's/^</  missing:/p; s/^>/  extra:  /p' >&2
  exit 1
fi
echo "check-exports: $library exports exactly the $(echo "$actual" | wc -l) names of cmake/orvu.exports"
