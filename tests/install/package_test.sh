#!/usr/bin/env bash
# Installs the build into a prefix and builds the Debian package, unpacks it
# with dpkg -x into a private root (no system install), and runs the
# installed orvu-host on the installed sample: titles, check, model.
# Usage: package_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
unset LD_LIBRARY_PATH

fail() { echo "FAIL: $*"; exit 1; }

# The tree at PREFIX: the layout, the run paths and a run of the host.
check_tree() {
  local prefix=$1
  for file in bin/orvu-host bin/orvu-synth lib/liborvu.so lib/orvu.tgs lib/liborvuplatform.so \
              share/orvu/sample/SAMPLE_VOLUME share/doc/orvu/geometry.md; do
    [[ -f $prefix/$file ]] || fail "$prefix/$file missing"
  done
  local volume
  volume=$(head -n 1 "$prefix/share/orvu/sample/SAMPLE_VOLUME")
  [[ -f $prefix/share/orvu/sample/$volume ]] || fail "sample volume $volume missing"
  [[ ! -e $prefix/share/orvu/sample/truth.json ]] || fail "the writer's truth was installed"
  for binary in bin/orvu-host lib/liborvu.so; do
    local runpath
    runpath=$(readelf -d "$prefix/$binary" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
    [[ $runpath == *'$ORIGIN'* ]] || fail "$binary has run path '$runpath'"
    [[ $runpath != *"$build"* ]] || fail "$binary still points into the build tree: $runpath"
  done
  ldd "$prefix/bin/orvu-host" | grep -q "liborvuplatform.so => $prefix/bin/../lib/liborvuplatform.so" ||
    fail "the installed host does not take its platform library from $prefix/lib"
  ldd "$prefix/lib/liborvu.so" | grep -q "liborvuplatform.so => $prefix/lib/liborvuplatform.so" ||
    fail "the installed module does not take its platform library from $prefix/lib"

  local host=$prefix/bin/orvu-host out
  out=$("$host" titles) || fail "titles exited $?"
  [[ $out == $'ALOS AVNIR\nALOS PRISM' ]] || fail "titles printed: $out"
  out=$("$host" check) || fail "check of the installed sample exited $?"
  [[ $out == valid ]] || fail "check printed: $out"
  out=$("$host" --json check) || fail "check --json exited $?"
  [[ $out == *"\"path\": \"$prefix/share/orvu/sample/$volume\""* ]] ||
    fail "check did not use the installed sample: $out"
  out=$("$host" model) || fail "model exited $?"
  grep -qx 'params.numRows: 1600 lines' <<<"$out" || fail "model printed no row count"
  grep -qx 'params.sampleCount: [1-9][0-9]*' <<<"$out" || fail "model printed no samples"
  # The script beside the module drives the window.
  out=$("$host" view --html "$work/view.html") || fail "view exited $?"
  grep -q 'ALOS Metadata' "$work/view.html" || fail "the installed window has no title"
  echo "ok: $prefix"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
check_tree "$work/prefix"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log") ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
shopt -s nullglob
debs=("$work"/package/orvu_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one package, found ${#debs[@]}"
deb=${debs[0]}
[[ $(dpkg-deb -f "$deb" Package) == orvu ]] || fail "package name"
[[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "no maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* ]] || fail "depends: $depends"
dpkg -x "$deb" "$work/root"
check_tree "$work/root/opt/orvu"
echo "package $(basename "$deb"): Depends: $depends"
