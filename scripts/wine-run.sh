#!/usr/bin/env bash
# Runs one Windows program of a mingw build under wine: CMake's emulator for
# the cross build (CTest, test discovery) and the host flow's runner.
# Usage: scripts/wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
# The build folder's prefix is made once (scripts/wine-prefix.sh, under its
# lock); the program's exit status is passed on. Arguments go through as
# they are: wine reads a path that starts with "/" on drive Z:, the Unix
# root, so the build folder's own paths need no rewriting.
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 BUILD_DIR PROGRAM [ARGS...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
wine=$("$here/wine-prefix.sh" "$build")
# shellcheck source=scripts/wine-env.sh
. "$here/wine-env.sh"

# GoogleTest lists its cases with Windows line ends; CMake's discovery reads
# Unix ones, so only that listing is converted. It goes through a file: a
# pipe would stay open as long as any wine service started by this program
# lives.
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then
    listing=$(mktemp)
    trap 'rm -f "$listing"' EXIT
    status=0
    "$wine" "$@" </dev/null >"$listing" || status=$?
    tr -d '\r' <"$listing"
    exit "$status"
  fi
done
exec "$wine" "$@"
