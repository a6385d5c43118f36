#!/usr/bin/env bash
# The prefix set-up holds from nothing: the prefix is removed, then set up
# twice in a row. The first run must leave a complete prefix, the second
# must find it and boot nothing. Usage: scripts/check-wine-prefix.sh BUILD_DIR
set -euo pipefail
if [ "$#" -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
rm -rf "$build/wineprefix"
"$here/wine-prefix.sh" "$build" >/dev/null
for piece in system.reg user.reg userdef.reg drive_c/windows/system32 .orvu-prefix-complete; do
  if [ ! -e "$build/wineprefix/$piece" ]; then
    echo "check-wine-prefix: $piece is missing after the first set-up" >&2
    exit 1
  fi
done
second=$("$here/wine-prefix.sh" "$build" 2>&1 >/dev/null)
if [ -n "$second" ]; then
  echo "check-wine-prefix: the second set-up did work again: $second" >&2
  exit 1
fi
echo "check-wine-prefix: a fresh prefix was made once and then reused"
