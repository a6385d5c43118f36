#!/usr/bin/env bash
# valgrind memcheck over every unit test program of a build and over the
# host flow on the bundled sample: any error or any definitely or
# indirectly lost byte fails.
# Usage: scripts/valgrind-check.sh BUILD_DIR
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
export ORVU_BIN_DIR="$build/bin"

memcheck=(valgrind --quiet --error-exitcode=1 --leak-check=full
  --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
  --track-origins=yes)

# The unit test programs are the GoogleTest programs CTest runs case by
# case; each runs here once as a whole.
programs=$(cd "$build" && ctest -N -V 2>/dev/null | grep -- '--gtest_filter' |
  sed -n 's/^.*Test command: \([^ ]*\).*$/\1/p' | sort -u)
if [ -z "$programs" ]; then
  echo "valgrind-check: CTest lists no test programs in $build" >&2
  exit 1
fi

failed=()
count=0
for program in $programs; do
  count=$((count + 1))
  echo "==> valgrind $(basename "$program")"
  if ! (cd "$build" && "${memcheck[@]}" "$program" >/dev/null); then
    failed+=("$(basename "$program")")
  fi
done

echo "==> valgrind over the host flow"
if ! "$here/host-flow.sh" "$build/bin/orvu-host" "${memcheck[@]}" >/dev/null; then
  failed+=("host flow")
fi

if [ "${#failed[@]}" -gt 0 ]; then
  echo "valgrind-check: memcheck failed for: ${failed[*]}" >&2
  exit 1
fi
echo "valgrind-check: $count test programs and the host flow are memcheck clean"
