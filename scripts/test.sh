#!/usr/bin/env bash
# Builds and passes every test, in legs (docs/building.md has the table of
# what each leg catches and what it costs):
#   default   the README's first command (scripts/demo.sh: the default
#             build and the host flow on the sample), then its tests (the
#             fuzz corpora replayed among them), the exports, the
#             benchmarks run once, the Debian package, and clang-tidy over
#             every source of src/, platform/, tools/ and cmake/ beside the
#             package build
#   asan      the same tests under AddressSanitizer + UndefinedBehaviorSanitizer,
#             built with clang
#   windows   the Windows DLLs and tools under wine, compared with the
#             native build
#   valgrind  memcheck over the programs that call the exports, the host
#             flow and the example hosts against an installed tree
#   fuzz      every libFuzzer harness, time-boxed (5 s on every core), under
#             ASan and UBSan
# Each leg installs what it needs (scripts/packages.txt, by purpose); a leg
# that cannot get its tools fails.
# Ends with "N passed, N failed" over the legs; exit status 0 only when all
# passed. Usage: scripts/test.sh [LEG ...]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
export CTEST_OUTPUT_ON_FAILURE=1

# Seconds each fuzz harness runs in the fuzz leg, on every core (soak.sh
# alone leaves one core free).
FUZZ_SECONDS=${ORVU_FUZZ_SECONDS:-5}

leg_default() {
  scripts/setup-deps.sh --for default &&
    scripts/demo.sh &&
    ctest --preset default -j "$jobs" --no-tests=error &&
    scripts/check-exports.sh linux build/bin/liborvu.so &&
    run_benchmarks_once &&
    package_beside_clang_tidy
}

# clang-tidy reads the default build's compile database while the package
# preset builds and its packages are checked: the two share nothing, and
# the package's checks leave cores idle.
package_beside_clang_tidy() {
  local tidy_log=build/clang-tidy.log
  scripts/clang-tidy.sh build "$jobs" >"$tidy_log" 2>&1 &
  local tidy=$!
  check_debian_package
  local package=$?
  wait "$tidy"
  local lint=$?
  cat "$tidy_log"
  [ "$package" -eq 0 ] && [ "$lint" -eq 0 ]
}

# The Release build of the package preset, packed and checked in a
# throw-away root (tests/system/install/deb_test.sh).
check_debian_package() {
  cmake --preset package &&
    cmake --build --preset package -j "$jobs" &&
    tests/system/install/deb_test.sh build-package build-package/deb-test
}

# Benchmarks are never pass/fail timings here: each runs once, briefly, so
# that it keeps building and running.
run_benchmarks_once() {
  build/bin/bench_generic_params --benchmark_min_time=0.01 >/dev/null &&
    build/bin/bench_ground_to_image --benchmark_min_time=0.01 >/dev/null &&
    ORVU_PAIRED_ROUNDS=5 build/bin/bench_end_to_end --benchmark_min_time=0.01 >/dev/null &&
    build/bin/count_generic_params --paired 5 >/dev/null &&
    build/bin/bench_host_startup 3 >/dev/null &&
    build/bin/bench_rpc_fit --benchmark_min_time=0.05 &&
    python3 bench/gdal_speed.py build/bin build/gdalplugins build/gdal-speed --lines 2000 --rounds 1
}

leg_asan() {
  scripts/setup-deps.sh --for asan &&
    cmake --preset asan &&
    cmake --build --preset asan -j "$jobs" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --preset asan -j "$jobs" --no-tests=error
}

# The Windows build under wine: every test program, the DLL's exports and
# its smoke check, then the model's bits and the host flow's outputs against
# the native build's (built here too if the default leg has not run, and
# else only checked up to date), whose every test must be run under wine or
# listed with a reason. curl fetches ERFA's sources for the Windows build
# (scripts/fetch-erfa.sh).
leg_windows() {
  scripts/setup-deps.sh --for windows &&
    cmake --preset mingw &&
    cmake --build --preset mingw -j "$jobs" &&
    scripts/check-exports.sh windows build-mingw/bin/orvu.dll &&
    scripts/check-exports.sh windows build-mingw/bin/orvuplatform.dll cmake/orvuplatform.exports &&
    scripts/check-dll-version.py build-mingw build-mingw/bin/orvu.dll build-mingw/bin/orvuplatform.dll &&
    scripts/check-wine-prefix.sh build-mingw &&
    scripts/wine-ctest.sh build-mingw -j "$jobs" &&
    scripts/run-wine-smoke.sh build-mingw &&
    native_build &&
    scripts/check-wine-coverage.py build build-mingw &&
    scripts/compare-model-bits.sh build build-mingw &&
    scripts/wine-host-flow.sh build build-mingw
}

# The native build the other legs compare with: after the default leg only
# a check that it is up to date, whose time is printed.
native_build() {
  local start=$SECONDS
  cmake --preset default >/dev/null &&
    cmake --build --preset default -j "$jobs" >/dev/null &&
    echo "test: native build ready in $((SECONDS - start))s"
}

leg_valgrind() {
  scripts/setup-deps.sh --for valgrind &&
    native_build &&
    scripts/valgrind-check.sh build &&
    ORVU_REQUIRE_VALGRIND=1 tests/system/install/examples_test.sh build build/examples-valgrind examples lib
}

# Every libFuzzer harness for FUZZ_SECONDS on every core under ASan and
# UBSan; the seed corpora are replayed by the default leg's fuzz_replay
# tests.
leg_fuzz() {
  scripts/setup-deps.sh --for fuzz &&
    ORVU_FUZZ_WORKERS=$jobs scripts/soak.sh "$FUZZ_SECONDS"
}

# Everything at once first, so one apt-get run serves all legs; a package
# that cannot be had fails the legs that need it, each on its own.
if ! scripts/setup-deps.sh; then
  echo "test: some packages could not be installed; the legs needing them will fail" >&2
fi

legs=(default asan windows valgrind fuzz)
# Named legs only, e.g. "scripts/test.sh windows"; all of them by default.
if [ "$#" -gt 0 ]; then
  legs=("$@")
fi
passed=0
failed=0
summary=()
run_start=$(date +%s)
for leg in "${legs[@]}"; do
  echo
  echo "======== leg: $leg ========"
  start=$(date +%s)
  if "leg_$leg"; then
    result=passed
    passed=$((passed + 1))
  else
    result=FAILED
    failed=$((failed + 1))
  fi
  seconds=$(($(date +%s) - start))
  echo "======== leg $leg: $result in ${seconds}s ========"
  summary+=("$(printf '  %-9s %-7s %5ss' "$leg" "$result" "$seconds")")
done

echo
echo "Legs:"
printf '%s\n' "${summary[@]}"
echo "  total             $(($(date +%s) - run_start))s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
