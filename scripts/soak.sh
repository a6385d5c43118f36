#!/usr/bin/env bash
# Soak: builds every libFuzzer harness of fuzz/ with clang under ASan and
# UBSan, runs each for SECONDS_PER_HARNESS (default 60) on all cores but
# one, and reports per harness the executions, the coverage of its final
# corpus (cov/ft), and the crashes, hangs, leaks and out-of-memory runs.
# Exits non-zero when anything was found.
#
#   scripts/soak.sh [SECONDS_PER_HARNESS]
#
# Environment: ORVU_FUZZ_BUILD (build directory, default build-fuzz),
# ORVU_FUZZ_WORKERS (parallel workers, default cores - 1),
# ORVU_FUZZ_HARNESSES (space-separated subset), ORVU_FUZZ_TIMEOUT
# (seconds one input may take before it counts as a hang, default 10).
# Corpora grow in $ORVU_FUZZ_BUILD/fuzz-work/<harness>/corpus from the
# seeds in fuzz/corpus/<harness>; findings land in .../artifacts.
set -u
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
case $seconds in
  '' | *[!0-9]*) echo "soak.sh: SECONDS_PER_HARNESS must be a whole number" >&2; exit 2 ;;
esac
build=${ORVU_FUZZ_BUILD:-build-fuzz}
cores=$(nproc 2>/dev/null || echo 2)
workers=${ORVU_FUZZ_WORKERS:-$((cores > 1 ? cores - 1 : 1))}
hang=${ORVU_FUZZ_TIMEOUT:-10}
harnesses=${ORVU_FUZZ_HARNESSES:-"fuzz_reader_volume fuzz_reader_leader fuzz_reader_leader_derived fuzz_reader_image
  fuzz_reader_trailer fuzz_reader_supplement fuzz_tgs fuzz_exports"}

command -v clang++ >/dev/null || { echo "soak.sh: clang++ is needed" >&2; exit 2; }

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DORVU_SANITIZE=ON -DORVU_LIBFUZZER=ON \
  -DORVU_BUILD_BENCH=OFF >"$build/soak-configure.log" 2>&1 ||
  { cat "$build/soak-configure.log" >&2; echo "soak.sh: configure failed" >&2; exit 2; }
# shellcheck disable=SC2086
cmake --build "$build" -j "$cores" --target $harnesses >"$build/soak-build.log" 2>&1 ||
  { tail -40 "$build/soak-build.log" >&2; echo "soak.sh: build failed" >&2; exit 2; }

# The harnesses write their dataset files for every input: a memory file
# system makes that twice as fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$root/$build/fuzz-work
summary=$work/summary.txt
mkdir -p "$work"
printf '%-24s %12s %8s %8s %7s %7s %7s %7s\n' harness executions cov ft crashes hangs leaks ooms \
  >"$summary"
total=0
found=0
for h in $harnesses; do
  bin=$root/$build/bin/$h
  dir=$work/$h
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/logs"
  cp -n "$root/fuzz/corpus/$h/"* "$dir/corpus/" 2>/dev/null
  rm -f "$dir/logs/"*.log
  dict=$root/fuzz/ceos.dict
  [ "$h" = fuzz_tgs ] && dict=$root/fuzz/tgs.dict
  before=$(ls "$dir/artifacts" | wc -l)
  echo "soak.sh: $h for ${seconds}s on $workers workers" >&2
  (cd "$dir/logs" &&
    "$bin" -max_total_time="$seconds" -timeout="$hang" -rss_limit_mb=2048 -dict="$dict" \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
      -jobs="$workers" -workers="$workers" "$dir/corpus" >"$dir/logs/parent.txt" 2>&1)
  execs=$(cat "$dir/logs/"fuzz-*.log 2>/dev/null |
    awk -F': *' '/stat::number_of_executed_units/ {s += $NF} END {print s + 0}')
  # Coverage of the whole corpus the workers built, measured in one pass.
  "$bin" -runs=0 -rss_limit_mb=2048 "$dir/corpus" >"$dir/logs/coverage.txt" 2>&1
  cov=$(grep -Eo 'INITED cov: [0-9]+ ft: [0-9]+' "$dir/logs/coverage.txt" | tail -1)
  c=$(echo "$cov" | awk '{print $3}')
  f=$(echo "$cov" | awk '{print $5}')
  crashes=$(ls "$dir/artifacts" | grep -c '^crash-')
  hangs=$(ls "$dir/artifacts" | grep -c '^timeout-')
  leaks=$(ls "$dir/artifacts" | grep -c '^leak-')
  ooms=$(ls "$dir/artifacts" | grep -c '^oom-')
  after=$(ls "$dir/artifacts" | wc -l)
  [ "$after" -gt "$before" ] && found=1
  total=$((total + execs))
  printf '%-24s %12s %8s %8s %7s %7s %7s %7s\n' "$h" "$execs" "${c:-?}" "${f:-?}" \
    "$crashes" "$hangs" "$leaks" "$ooms" >>"$summary"
done
printf '%-24s %12s\n' total "$total" >>"$summary"
echo "seconds per harness: $seconds, workers: $workers, input timeout: ${hang}s" >>"$summary"
cat "$summary"
if [ "$found" -ne 0 ]; then
  echo "soak.sh: findings in $work/*/artifacts" >&2
  exit 1
fi
