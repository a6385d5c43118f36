#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks the installed tree:
# the layout with versioned libraries, the headers and package files, the
# run paths, and a run of the installed orvu-host on the installed sample.
# Usage: package_test.sh BUILD_DIR WORK_DIR LIBDIR
# Sourced by deb_test.sh for its checks, which read $work and $libdir.
set -euo pipefail

fail() { echo "FAIL: $*"; exit 1; }

runpath_of() { readelf -d "$1" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p'; }

# PREFIX [DEV_DOC]: DEV_DOC is the documentation folder of the examples.
check_layout() {
  local prefix=$1 devdoc=${2:-liborvu-dev}
  for file in bin/orvu-host bin/orvu-synth "$libdir/liborvu.so.0" "$libdir/orvu.tgs" \
              "$libdir/liborvuplatform.so.0" "$libdir/liborvuplatform.so" "$libdir/liborvubridges.so.0" \
              include/orvu/orvu.h include/orvu/host_core.h include/orvu/orbit_math.h include/orvu/bridges.h \
              "$libdir/cmake/orvu/orvuConfig.cmake" "$libdir/cmake/orvu/orvuConfigVersion.cmake" \
              "$libdir/pkgconfig/orvu.pc" share/orvu/sample/SAMPLE_VOLUME \
              share/doc/orvu/geometry.md "share/doc/$devdoc/examples/c_host.c"; do
    [[ -e $prefix/$file ]] || fail "$prefix/$file missing"
  done
  # Hosts load the versioned name; an unversioned module name would only
  # invite loading whatever major version lies there.
  [[ ! -e $prefix/$libdir/liborvu.so ]] || fail "an unversioned liborvu.so was installed"
  [[ ! -e $prefix/lib/orvu.tgs || $libdir == lib ]] || fail "a stray lib/orvu.tgs was installed"
  local soname
  soname=$(readelf -d "$prefix/$libdir/liborvu.so.0" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
  [[ $soname == liborvu.so.0 ]] || fail "module SONAME '$soname'"
  local volume
  volume=$(head -n 1 "$prefix/share/orvu/sample/SAMPLE_VOLUME")
  [[ -f $prefix/share/orvu/sample/$volume ]] || fail "sample volume $volume missing"
  [[ ! -e $prefix/share/orvu/sample/truth.json ]] || fail "the writer's truth was installed"
  echo "$volume"
}

# The host run that both the tree and the package must pass. HOST is the
# command (a path, or a name found on PATH).
run_host() {
  local host=$1 sample=$2 out
  out=$("$host" titles) || fail "titles exited $?"
  [[ $out == $'ALOS AVNIR\nALOS PRISM' ]] || fail "titles printed: $out"
  out=$("$host" check) || fail "check of the installed sample exited $?"
  [[ $out == valid ]] || fail "check printed: $out"
  out=$("$host" --json check) || fail "check --json exited $?"
  [[ $out == *"\"path\": \"$sample\""* ]] || fail "check did not use the installed sample: $out"
  out=$("$host" model) || fail "model exited $?"
  grep -qx 'params.numRows: 1600 lines' <<<"$out" || fail "model printed no row count"
  grep -qx 'params.sampleCount: [1-9][0-9]*' <<<"$out" || fail "model printed no samples"
  # The script beside the module drives the window.
  out=$("$host" view --html "$work/view.html") || fail "view exited $?"
  grep -q 'ALOS Metadata' "$work/view.html" || fail "the installed window has no title"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  build=$(cd "$1" && pwd)
  work=$2
  libdir=$3
  rm -rf "$work"
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
  unset LD_LIBRARY_PATH
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >"$work/install.log"
  volume=$(check_layout "$prefix")
  for binary in bin/orvu-host "$libdir/liborvu.so.0"; do
    runpath=$(runpath_of "$prefix/$binary")
    [[ $runpath == *'$ORIGIN'* ]] || fail "$binary has run path '$runpath'"
    [[ $runpath != *"$build"* ]] || fail "$binary still points into the build tree: $runpath"
  done
  grep -q "liborvuplatform.so.0 => $prefix/bin/../$libdir/liborvuplatform.so.0" <<<"$(ldd "$prefix/bin/orvu-host")" ||
    fail "the installed host does not take its platform library from $prefix/$libdir"
  grep -q "liborvuplatform.so.0 => $prefix/$libdir/liborvuplatform.so.0" <<<"$(ldd "$prefix/$libdir/liborvu.so.0")" ||
    fail "the installed module does not take its platform library from $prefix/$libdir"
  run_host "$prefix/bin/orvu-host" "$prefix/share/orvu/sample/$volume"
  echo "ok: $prefix"
fi
