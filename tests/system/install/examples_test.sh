#!/usr/bin/env bash
# Installs the build into a throw-away prefix, builds the example hosts
# against that prefix alone (find_package(orvu) and pkg-config), and runs
# them on the installed sample, under valgrind memcheck when it is there.
# With ORVU_REQUIRE_VALGRIND=1 a missing valgrind fails instead.
# Usage: examples_test.sh BUILD_DIR WORK_DIR EXAMPLES_DIR LIBDIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$2
examples=$(cd "$3" && pwd)
libdir=$4
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
unset LD_LIBRARY_PATH

fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
sample_dir=$prefix/share/orvu/sample
volume=$sample_dir/$(head -n 1 "$sample_dir/SAMPLE_VOLUME")

# Only the installed prefix: no package registry, no build tree.
cmake -S "$examples" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_BUILD_TYPE=Debug >"$work/configure.log" 2>&1 ||
  fail "configure: $(tail -n 20 "$work/configure.log")"
cmake --build "$work/build" >"$work/build.log" 2>&1 || fail "build: $(tail -n 30 "$work/build.log")"
found=$(sed -n 's/^orvu_DIR:PATH=//p' "$work/build/CMakeCache.txt")
[[ $found == "$prefix/$libdir/cmake/orvu" ]] || fail "the examples found orvu in $found"
grep -q "liborvuplatform.so.0 => $prefix/$libdir/liborvuplatform.so.0" <<<"$(ldd "$work/build/orvu_c_host")" ||
  fail "the C host does not take the platform library from the prefix"

# The version file: the installed major version is found, another is not.
probe=$work/version-probe
mkdir -p "$probe"
for request in "0.1:found" "0:found" "1.0:refused" "0.99:refused"; do
  version=${request%%:*}
  printf 'cmake_minimum_required(VERSION 3.20)\nproject(probe NONE)\nfind_package(orvu %s CONFIG REQUIRED)\n' \
    "$version" >"$probe/CMakeLists.txt"
  status=0
  cmake -S "$probe" -B "$probe/build-$version" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$probe/$version.log" 2>&1 || status=$?
  case ${request#*:} in
    found) [[ $status -eq 0 ]] || fail "find_package(orvu $version) failed: $(tail -n 5 "$probe/$version.log")" ;;
    refused) [[ $status -ne 0 ]] || fail "find_package(orvu $version) accepted the installed version" ;;
  esac
done

# pkg-config from the same prefix builds the C host as well.
if command -v pkg-config >/dev/null; then
  flags=$(PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig pkg-config --cflags --libs orvu) || fail "pkg-config"
  plugin=$(PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig pkg-config --variable=plugin orvu)
  [[ -f $plugin ]] || fail "pkg-config names a plug-in that is not there: $plugin"
  # shellcheck disable=SC2086 # the flags are words
  cc -std=c11 -Wall -Wextra -Werror -pedantic -DORVU_DEFAULT_PLUGIN="\"$plugin\"" \
    "$examples/c_host.c" -o "$work/c_host_pc" $flags -ldl -Wl,-rpath,"$prefix/$libdir" ||
    fail "the C host does not build with pkg-config's flags"
fi

wrapper=()
if command -v valgrind >/dev/null; then
  wrapper=(valgrind --quiet --error-exitcode=99 --leak-check=full
    --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect)
elif [[ ${ORVU_REQUIRE_VALGRIND:-0} == 1 ]]; then
  fail "valgrind is required and not found"
else
  echo "note: valgrind not found, the examples run without it"
fi

run() {
  local name=$1
  shift
  local status=0
  "${wrapper[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  [[ $status -eq 0 ]] || fail "$name exited $status: $(tail -n 30 "$work/$name.err")"
}

run c_host "$work/build/orvu_c_host" "$volume"
out=$work/c_host.out
grep -qx 'title 0: ALOS AVNIR' "$out" && grep -qx 'title 1: ALOS PRISM' "$out" || fail "c_host titles"
grep -qx 'valid volume file' "$out" || fail "c_host did not accept the sample"
[[ $(grep -c '^support: ' "$out") -eq 4 ]] || fail "c_host support files"
while read -r path; do
  [[ -f $path ]] || fail "c_host listed a support file that is not there: $path"
done < <(sed -n 's/^support: //p' "$out")
count=$(sed -n 's/^rows 1600, columns [0-9]*, line interval .* s, samples \([0-9]*\)$/\1/p' "$out")
[[ -n $count && $count -gt 0 ]] || fail "c_host printed no sample count"
[[ $(grep -c '^sample ' "$out") -eq $count ]] || fail "c_host printed other than $count samples"

run cpp_host "$work/build/orvu_cpp_host" "$volume"
out=$work/cpp_host.out
grep -q '^ALOS PRISM, scene ALPSM' "$out" || fail "cpp_host scene line"
grep -qx "model of [0-9]*:[0-9]*:[0-9]*: $count samples" "$out" || fail "cpp_host model line"

# A refused dataset is a clean failure too.
status=0
"${wrapper[@]}" "$work/build/orvu_c_host" "$sample_dir/SAMPLE_VOLUME" >"$work/refused.out" 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "c_host on a file that is no volume exited $status"
grep -qx 'not a valid volume file' "$work/refused.out" || fail "c_host refusal"

run c_bridges "$work/build/orvu_c_bridges" "$volume"
out=$work/c_bridges.out
grep -q '^ALOS PRISM, scene ALPSM[^,]*, 19584 x 1600$' "$out" || fail "c_bridges scene line"
grep -q '^fit: 245 points, check 1176 points, max residual' "$out" || fail "c_bridges fit line"
[[ $(grep -c '^rpc ' "$out") -eq 20 ]] || fail "c_bridges printed other than 20 RPC items"
grep -qx 'layout: 19584 x 1600, 8 bits, one band of 4 files' "$out" || fail "c_bridges layout"
[[ $(grep -c '^source [1-4]: 4896 columns at ' "$out") -eq 4 ]] || fail "c_bridges sources"
status=0
"${wrapper[@]}" "$work/build/orvu_c_bridges" "$sample_dir/SAMPLE_VOLUME" >"$work/bridges_refused.out" 2>&1 ||
  status=$?
[[ $status -eq 1 ]] && grep -q '^orvu_c_bridges: .*SAMPLE_VOLUME: ' "$work/bridges_refused.out" ||
  fail "c_bridges on a file that is no volume: $status $(cat "$work/bridges_refused.out")"

if [[ -x $work/c_host_pc ]]; then
  run c_host_pc "$work/c_host_pc" "$volume"
  cmp -s "$work/c_host.out" "$work/c_host_pc.out" || fail "the pkg-config build prints otherwise"
fi
echo "ok: examples built against $prefix${wrapper:+ and clean under valgrind}"
