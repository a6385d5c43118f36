#!/usr/bin/env bash
# Backstop for the per-target include roots: every project include in src/,
# platform/ and tools/ must resolve within the roots its layer may see.
#   src/       include/, src/
#   platform/  include/, src/host/ (as "host/..."), platform/ (with api/)
#   bridges/   include/, src/host/ (as "host/..."), platform/api/,
#              tools/common/ and itself (as "bridges/...")
#   gdal/      include/ (the bridges' C header) and GDAL's own headers
#   tools/     include/, src/host/ (as "host/..."), platform/api/,
#              tools/common/, bridges/ (as "bridges/...") and the tool's own folder
# An include beside the including file is always allowed. Angle includes
# are checked too when they name one of the project's folders, so
# <ceos/ceos_layout.h> cannot slip past as a "system" header.
# Usage: scripts/check-layers.sh [CHECKOUT]   (default: this checkout)
set -uo pipefail

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
if [ ! -d "$root/src" ] || [ ! -d "$root/platform" ] || [ ! -d "$root/tools" ]; then
  echo "check-layers: $root has no src/, platform/ and tools/" >&2
  exit 2
fi

# Folders whose names make an angle include one of ours.
project_dirs="host orvu api ceos core orbit ui metadata model plugin viewer"

# resolves PATH FILE ROOT...: true when PATH, included from FILE, names a
# file beside FILE or under one of the roots. A root "host=" maps "host/..."
# onto src/host only, so the rest of src/ stays out of sight.
resolves() {
  local path=$1 file=$2
  shift 2
  [ -f "${file%/*}/$path" ] && return 0
  local dir
  for dir in "$@"; do
    if [ "$dir" = "host=" ]; then
      case "$path" in host/*) [ -f "$root/src/$path" ] && return 0 ;; esac
    elif [ "$dir" = "bridges=" ]; then
      case "$path" in bridges/*) [ -f "$root/$path" ] && return 0 ;; esac
    elif [ -f "$root/$dir/$path" ]; then
      return 0
    fi
  done
  return 1
}

# includes_of FILE: "LINE PATH MARK" for each #include of FILE, MARK being
# the opening < or ".
includes_of() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$1" |
    sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">].*/\1 \3 \2/'
}

failures=0
# check_layer FOLDER ROOT...: checks every source below FOLDER.
check_layer() {
  local folder=$1
  shift
  local file line path kind top
  while IFS= read -r -d '' file; do
    while read -r line path kind; do
      [ -n "$path" ] || continue
      if [ "$kind" = "<" ]; then
        top=${path%%/*}
        [ "$top" != "$path" ] || continue
        case " $project_dirs " in *" $top "*) ;; *) continue ;; esac
      fi
      if ! resolves "$path" "$file" "$@"; then
        echo "check-layers: ${file#"$root"/}:$line includes \"$path\", outside what ${folder} may see" >&2
        failures=$((failures + 1))
      fi
    done < <(includes_of "$file")
  done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print0)
}

check_layer src include src
check_layer platform include host= platform platform/api
check_layer bridges include host= platform/api tools/common bridges=
check_layer gdal include
for tool in "$root"/tools/*/; do
  tool=${tool%/}
  tool=${tool#"$root"/}
  check_layer "$tool" include host= platform/api tools/common bridges= "$tool"
done

if [ "$failures" -ne 0 ]; then
  echo "check-layers: $failures include(s) cross a layer" >&2
  exit 1
fi
echo "check-layers: every include of src/, platform/, bridges/, gdal/ and tools/ stays within its layer"
