#!/usr/bin/env bash
# Builds and passes every test: the default build with its tests and its
# clang-tidy check, the same under AddressSanitizer + UndefinedBehaviorSanitizer,
# the Windows DLL under wine, and valgrind memcheck over the test programs
# and the host flow.
# Each leg installs what it needs; a leg that cannot get its tools fails.
# Ends with "N passed, N failed" over the legs; exit status 0 only when all
# passed. Usage: scripts/test.sh [LEG ...]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
export CTEST_OUTPUT_ON_FAILURE=1

# python3 and gdal-bin: the bridge tests check orvu-host rpc through the real GDAL.
# strace (with python3): the system-call budget test counts a host pass.
# libxml2-utils: xmllint checks the VRTs the output tests write.
BASE_PACKAGES=(cmake g++ make libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  liberfa-dev pkg-config python3 gdal-bin strace libxml2-utils)

# What the man pages, the Debian package and its checks need.
PACKAGE_TOOLS=(help2man lintian dpkg-dev file man-db pkg-config binutils)

# The static checks of the default build (.clang-tidy, scripts/clang-tidy.sh).
LINT_TOOLS=(clang-tidy)

leg_default() {
  scripts/setup-deps.sh "${BASE_PACKAGES[@]}" "${PACKAGE_TOOLS[@]}" "${LINT_TOOLS[@]}" &&
    cmake --preset default &&
    cmake --build --preset default -j "$jobs" &&
    ctest --preset default -j "$jobs" --no-tests=error &&
    scripts/check-exports.sh linux build/bin/liborvu.so &&
    scripts/clang-tidy.sh build "$jobs" &&
    run_benchmarks_once &&
    check_debian_package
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
    build/bin/bench_host_startup 3 >/dev/null
}

leg_asan() {
  scripts/setup-deps.sh "${BASE_PACKAGES[@]}" &&
    cmake --preset asan &&
    cmake --build --preset asan -j "$jobs" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --preset asan -j "$jobs" --no-tests=error
}

# The Windows build under wine: every test program, the DLL's exports and
# its smoke check, then the model's bits and the host flow's outputs against
# the native build's (built here too if the default leg has not run), whose
# every test must be run under wine or listed with a reason. curl fetches
# ERFA's sources for the Windows build (scripts/fetch-erfa.sh).
leg_windows() {
  scripts/setup-deps.sh "${BASE_PACKAGES[@]}" g++-mingw-w64-x86-64-posix mingw-w64 wine64 \
    python3 curl &&
    cmake --preset mingw &&
    cmake --build --preset mingw -j "$jobs" &&
    scripts/check-exports.sh windows build-mingw/bin/orvu.dll &&
    scripts/check-exports.sh windows build-mingw/bin/orvuplatform.dll cmake/orvuplatform.exports &&
    scripts/check-dll-version.py build-mingw build-mingw/bin/orvu.dll build-mingw/bin/orvuplatform.dll &&
    scripts/check-wine-prefix.sh build-mingw &&
    scripts/wine-ctest.sh build-mingw -j "$jobs" &&
    scripts/run-wine-smoke.sh build-mingw &&
    cmake --preset default >/dev/null &&
    cmake --build --preset default -j "$jobs" &&
    scripts/check-wine-coverage.py build build-mingw &&
    scripts/compare-model-bits.sh build build-mingw &&
    scripts/wine-host-flow.sh build build-mingw
}

leg_valgrind() {
  scripts/setup-deps.sh valgrind pkg-config &&
    scripts/valgrind-check.sh build &&
    ORVU_REQUIRE_VALGRIND=1 tests/system/install/examples_test.sh build build/examples-valgrind examples lib
}

# Everything at once first, so one apt-get run serves all legs; a package
# that cannot be had fails the legs that need it, each on its own.
if ! scripts/setup-deps.sh; then
  echo "test: some packages could not be installed; the legs needing them will fail" >&2
fi

# Every libFuzzer harness for about a minute under ASan and UBSan.
leg_fuzz() {
  scripts/setup-deps.sh clang libclang-rt-14-dev liberfa-dev pkg-config &&
    scripts/soak.sh 60
}

legs=(default asan windows valgrind fuzz)
# Named legs only, e.g. "scripts/test.sh windows"; all of them by default.
if [ "$#" -gt 0 ]; then
  legs=("$@")
fi
passed=0
failed=0
summary=()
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
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
