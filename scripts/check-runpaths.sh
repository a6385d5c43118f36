#!/usr/bin/env bash
# Every ELF file in a folder has only $ORIGIN-relative run paths: no empty
# entry (which searches the working directory) and no absolute path of the
# machine that built it. Usage: scripts/check-runpaths.sh DIR
set -euo pipefail
if [ "$#" -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
bad=0
checked=0
for file in "$1"/*; do
  [ -f "$file" ] || continue
  head -c 4 "$file" | grep -q $'\x7fELF' || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || continue
  IFS=':' read -r -a entries <<<"$paths:"
  for entry in "${entries[@]}"; do
    case "$entry" in
      '$ORIGIN' | '$ORIGIN/'*) ;;
      *)
        echo "check-runpaths: $file has the run-path entry '$entry' in [$paths]" >&2
        bad=1
        ;;
    esac
  done
done
if [ "$checked" -eq 0 ]; then
  echo "check-runpaths: no ELF file in $1" >&2
  exit 1
fi
[ "$bad" -eq 0 ] && echo "check-runpaths: $checked files, every run path relative to \$ORIGIN"
exit "$bad"
