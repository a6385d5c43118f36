#!/usr/bin/env bash
# Two builds read a dataset alike: `orvu-host --json metadata` and
# `orvu-host --json model` of each volume give the same bytes from both.
# Used to show that a dataset with our own SUP file reads exactly as it did
# before a change to the reader.
# Usage: scripts/compare-builds-json.sh OLD_BIN_DIR NEW_BIN_DIR VOLUME...
set -euo pipefail

if [ "$#" -lt 3 ]; then
  echo "usage: $0 OLD_BIN_DIR NEW_BIN_DIR VOLUME..." >&2
  exit 2
fi
old="$1" new="$2"
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for volume in "$@"; do
  for command in metadata model; do
    "$old/orvu-host" --json "$command" "$volume" >"$work/old" 2>&1 || true
    "$new/orvu-host" --json "$command" "$volume" >"$work/new" 2>&1 || true
    if cmp -s "$work/old" "$work/new"; then
      echo "same: $command $(basename "$volume") ($(wc -c <"$work/new") bytes)"
    else
      echo "DIFFERENT: $command $volume" >&2
      diff "$work/old" "$work/new" | head -n 10 >&2 || true
      status=1
    fi
  done
done
exit "$status"
