#!/usr/bin/env bash
# valgrind memcheck over the test programs that load the module and call
# its exports as a host does (CTest label "exports") and over the host flow
# on the bundled sample and on malformed datasets: any error or any
# definitely or indirectly lost byte fails. The other test programs run
# under ASan and UBSan in the asan leg.
# Usage: scripts/valgrind-check.sh BUILD_DIR
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
export ORVU_BIN_DIR="$build/bin"

# shellcheck disable=SC2054 # the commas belong to valgrind options
memcheck=(valgrind --quiet --error-exitcode=1 --leak-check=full
  --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
  --track-origins=yes)
# The GoogleTest programs CTest runs case by case; each runs here once as
# a whole.
programs=$(cd "$build" && ctest -N -V -L '^exports$' 2>/dev/null | grep -- '--gtest_filter' |
  sed -n 's/^.*Test command: \([^ ]*\).*$/\1/p' | sort -u)
if [ -z "$programs" ]; then
  echo "valgrind-check: CTest lists no test programs in $build" >&2
  exit 1
fi

logs="$build/valgrind"
rm -rf "$logs"
mkdir -p "$logs"
jobs=$(nproc 2>/dev/null || echo 2)

# Runs one command under memcheck with its output in a log of its own and
# leaves a .failed marker beside the log when it fails.
check() {
  local name=$1
  shift
  local start=$SECONDS
  if (cd "$build" && "$@") >"$logs/$name.log" 2>&1; then
    echo "==> valgrind $name: clean ($((SECONDS - start))s)"
  else
    touch "$logs/$name.failed"
    echo "==> valgrind $name: FAILED ($((SECONDS - start))s)"
  fi
}

# memcheck is slow and runs a program on one thread, so every program is
# split into as many GoogleTest shards as there are processors and that
# many shards run at once.
count=0
for program in $programs; do
  count=$((count + 1))
  for ((shard = 0; shard < jobs; shard++)); do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    check "$(basename "$program").$shard" env GTEST_TOTAL_SHARDS="$jobs" \
      GTEST_SHARD_INDEX="$shard" "${memcheck[@]}" "$program" &
  done
done
check host-flow "$here/host-flow.sh" "$build/bin/orvu-host" "${memcheck[@]}" &
check malformed-flow "$here/malformed-flow.sh" "$build/bin" &
wait

failed=()
for marker in "$logs"/*.failed; do
  [ -e "$marker" ] || continue
  name=$(basename "$marker" .failed)
  failed+=("$name")
  echo "valgrind-check: $name failed; end of $logs/$name.log:" >&2
  tail -n 40 "$logs/$name.log" >&2
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "valgrind-check: memcheck failed for: ${failed[*]}" >&2
  exit 1
fi
echo "valgrind-check: $count test programs calling the exports, the host flow and the malformed-dataset flows are memcheck clean"
