#!/usr/bin/env bash
# Compares a built library's exported names with a checked-in list, exactly:
# a missing name and an extra name both fail. The module's list is
# cmake/orvu.exports (nine C names); the platform's is
# cmake/orvuplatform.exports, whose C++ names are compared demangled and
# normalised so that one list serves Linux and the DLL:
#   the std::string and std::u16string spellings are shortened, the
#   [abi:cxx11] tags dropped, the C library's FILE named FILE, and the
#   64-bit integers written int64 and uint64 whatever the data model
#   (long on Linux, long long on Windows). A plain long stays long on
#   Windows, so an API that uses it shows up as a difference.
# Usage: scripts/check-exports.sh linux build/bin/liborvu.so
#        scripts/check-exports.sh windows build-mingw/bin/orvu.dll
#        scripts/check-exports.sh linux build/bin/liborvuplatform.so cmake/orvuplatform.exports
set -euo pipefail

if [ "$#" -lt 2 ] || [ "$#" -gt 3 ]; then
  echo "usage: $0 linux|windows LIBRARY [LIST]" >&2
  exit 2
fi
kind=$1
library=$2
expected_list=${3:-"$(cd "$(dirname "$0")/.." && pwd)/cmake/orvu.exports"}

if [ ! -f "$library" ]; then
  echo "check-exports: $library does not exist" >&2
  exit 1
fi
if [ ! -f "$expected_list" ]; then
  echo "check-exports: no list $expected_list" >&2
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

normalise() {
  local integers
  case "$kind" in
    linux) integers='s/\bunsigned long\b/uint64/g; s/\blong\b/int64/g; s/\b_IO_FILE\b/FILE/g' ;;
    windows) integers='s/\bunsigned long long\b/uint64/g; s/\blong long\b/int64/g; s/\b_iobuf\b/FILE/g' ;;
  esac
  c++filt | sed -E \
    -e 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' \
    -e 's/std::__cxx11::basic_string<char16_t, std::char_traits<char16_t>, std::allocator<char16_t> >/std::u16string/g' \
    -e 's/\[abi:cxx11\]//g' -e "$integers"
}

case "$kind" in
  linux) actual=$(list_linux | normalise | LC_ALL=C sort) ;;
  windows) actual=$(list_windows | normalise | LC_ALL=C sort) ;;
  *) echo "check-exports: unknown kind $kind" >&2; exit 2 ;;
esac
expected=$(grep -v -e '^[[:space:]]*$' -e '^#' "$expected_list" | LC_ALL=C sort)
list_name=$(basename "$expected_list")

if [ -z "$actual" ]; then
  echo "check-exports: found no exported names in $library" >&2
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  echo "check-exports: $library exports differ from $list_name" >&2
  diff <(echo "$expected") <(echo "$actual") | sed -n 's/^</  missing:/p; s/^>/  extra:  /p' >&2
  exit 1
fi
echo "check-exports: $library exports exactly the $(echo "$actual" | wc -l) names of $list_name"
