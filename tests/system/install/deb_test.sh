#!/usr/bin/env bash
# Builds the Debian packages from a build of the `package` preset and checks
# that they have Debian's shape: liborvu0 (the libraries), liborvu-dev (what
# a host builds against), orvu (the tools) and libgdal-orvu (the GDAL
# driver, in GDAL's plug-in folder), lintian reports no error,
# the binaries are stripped with their debug information in the -dbgsym
# packages (by build ID), no run paths, everything under /usr with
# versioned libraries and man pages. Then unpacks the packages with dpkg -x
# into a throw-away root (nothing is installed on the system) and runs
# orvu-host from PATH there, and plain gdalinfo on the installed sample
# with the root's plug-in folder where libgdal looks for plug-ins.
# Usage: deb_test.sh PACKAGE_BUILD_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
unset LD_LIBRARY_PATH
# shellcheck source=tests/system/install/package_test.sh
source "$here/package_test.sh"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log") ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
shopt -s nullglob
one() {  # the one file matching a pattern
  local matches=("$work"/package/$1)
  [[ ${#matches[@]} -eq 1 ]] || fail "expected one $1, found ${#matches[@]}"
  echo "${matches[0]}"
}
lib=$(one 'liborvu0_*.deb')
dev=$(one 'liborvu-dev_*.deb')
tools=$(one 'orvu_*.deb')
lib_dbgsym=$(one 'liborvu0-dbgsym_*.ddeb')
tools_dbgsym=$(one 'orvu-dbgsym_*.ddeb')
gdal=$(one 'libgdal-orvu_*.deb')
gdal_dbgsym=$(one 'libgdal-orvu-dbgsym_*.ddeb')
all=("$lib" "$dev" "$tools" "$gdal" "$lib_dbgsym" "$tools_dbgsym" "$gdal_dbgsym")
[[ $(ls "$work"/package/*.*deb | wc -l) -eq ${#all[@]} ]] || fail "other packages: $(ls "$work"/package)"
version=$(dpkg-deb -f "$tools" Version)
for deb in "$lib" "$tools" "$gdal"; do
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ $depends == *libc6* && $depends == *libstdc++6* ]] || fail "$(basename "$deb") depends: $depends"
done
[[ $(dpkg-deb -f "$tools" Depends) == "liborvu0 (= $version), "* ]] || fail "orvu does not depend on liborvu0"
[[ $(dpkg-deb -f "$dev" Depends) == "liborvu0 (= $version)" ]] || fail "liborvu-dev depends"
gdal_depends=$(dpkg-deb -f "$gdal" Depends)
[[ $gdal_depends == "liborvu0 (= $version), "* && $gdal_depends == *libgdal* ]] ||
  fail "libgdal-orvu depends: $gdal_depends"
for pair in "$lib_dbgsym:liborvu0" "$tools_dbgsym:orvu" "$gdal_dbgsym:libgdal-orvu"; do
  [[ $(dpkg-deb -f "${pair%%:*}" Depends) == "${pair#*:} (= $version)" ]] ||
    fail "$(basename "${pair%%:*}") does not depend on exactly ${pair#*:} $version"
done

# The ldconfig trigger, a shlibs file for the two libraries, and no
# maintainer script that would only run ldconfig again.
dpkg-deb -e "$lib" "$work/control"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" || fail "no ldconfig trigger"
grep -q '^liborvu 0 liborvu0' "$work/control/shlibs" &&
  grep -q '^liborvuplatform 0 liborvu0' "$work/control/shlibs" &&
  grep -q '^liborvubridges 0 liborvu0' "$work/control/shlibs" ||
  fail "shlibs: $(cat "$work/control/shlibs")"
[[ ! -e $work/control/postinst && ! -e $work/control/postrm ]] || fail "maintainer scripts left"

# What lies in which package: [package]=what it must hold, and what it must not.
contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
in_package() {  # PACKAGE_FILE MUST_REGEX MUST_NOT_REGEX
  local list
  list=$(contents "$1")
  grep -Eq "$2" <<<"$list" || fail "$(basename "$1") lacks $2"
  ! grep -Eq "$3" <<<"$list" || fail "$(basename "$1") holds $(grep -E "$3" <<<"$list" | head -n 1)"
}
in_package "$lib" "/usr/lib/$multiarch/liborvu\.so\.0\.[0-9.]*$" '^/usr/(bin|include)/|\.so$'
in_package "$lib" "/usr/lib/$multiarch/orvu\.tgs$" '/cmake/|/pkgconfig/'
in_package "$dev" "/usr/lib/$multiarch/liborvuplatform\.so$" '\.so\.[0-9]|^/usr/bin/'
in_package "$dev" '/usr/include/orvu/orvu\.h$' '/usr/share/orvu/'
in_package "$tools" '/usr/bin/orvu-host$' "/usr/lib/$multiarch/|^/usr/include/"
in_package "$lib" "/usr/lib/$multiarch/liborvubridges\.so\.0\.[0-9.]*$" 'gdal_ORVU'
in_package "$dev" '/usr/include/orvu/bridges\.h$' 'gdal_ORVU'
# Where libgdal looks for plug-ins: gdal-config's answer, else the folder
# libgdal was built with.
plugin_dir=$(gdal-config --plugindir 2>/dev/null || true)
plugin_dir=${plugin_dir:-/usr/lib/$multiarch/gdalplugins}
in_package "$gdal" "^$plugin_dir/gdal_ORVU\.so$" '^/usr/bin/|/usr/include/|\.so\.[0-9]'

# lintian: warnings are listed, errors fail.
lintian --tag-display-limit 0 "${all[@]}" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi

for deb in "$lib" "$dev" "$tools" "$gdal"; do dpkg -x "$deb" "$work/root"; done
for deb in "$lib_dbgsym" "$tools_dbgsym" "$gdal_dbgsym"; do dpkg -x "$deb" "$work/dbgsym"; done
root=$work/root
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=lib/$multiarch
volume=$(check_layout "$root/usr" liborvu-dev)
for man in orvu-host orvu-synth; do
  [[ -f $root/usr/share/man/man1/$man.1.gz ]] || fail "no man page for $man"
done
for package in liborvu0 liborvu-dev orvu libgdal-orvu; do
  [[ -f $root/usr/share/doc/$package/copyright && -f $root/usr/share/doc/$package/changelog.gz ]] ||
    fail "copyright or changelog of $package missing"
done

# Stripped, no run path, and each binary's debug information is in the
# debug package under its build ID.
for binary in usr/bin/orvu-host usr/bin/orvu-synth "usr/$libdir/liborvu.so.0.1.0" \
              "usr/$libdir/liborvuplatform.so.0.1.0" "usr/$libdir/liborvubridges.so.0.1.0" \
              "${plugin_dir#/}/gdal_ORVU.so"; do
  # Whole outputs are captured first: grep -q leaving a pipe early would
  # fail the writer under pipefail.
  kind=$(file -L "$root/$binary")
  [[ $kind == *', stripped'* ]] || fail "$binary is not stripped: $kind"
  [[ -z $(runpath_of "$root/$binary") ]] || fail "$binary has a run path"
  id=$(readelf -n "$root/$binary" | sed -n 's/.*Build ID: \([0-9a-f]*\)/\1/p')
  debug=$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [[ -f $debug ]] || fail "no debug information for $binary (build ID $id)"
  sections=$(readelf -S "$debug" 2>/dev/null)
  [[ $sections == *'.debug_info'* ]] || fail "$debug holds no .debug_info"
done

# orvu-host from PATH in the unpacked root. The libraries are in the
# system's folder of that root, which the loader only searches at /usr.
export PATH=$root/usr/bin:$PATH
export LD_LIBRARY_PATH=$root/usr/$libdir
[[ $(command -v orvu-host) == "$root/usr/bin/orvu-host" ]] || fail "orvu-host is not on PATH"
[[ $(orvu-host --version) == "orvu-host $version (Release build)" ]] ||
  fail "version: $(orvu-host --version)"
grep -q '(Release build)$' <<<"$(orvu-synth --version)" || fail "orvu-synth --version"
run_host orvu-host "$root/usr/share/orvu/sample/$volume"

# Plain gdalinfo, no GDAL_DRIVER_PATH: in a mount namespace of its own
# the root's plug-in folder lies where libgdal looks (the system's folder
# is untouched outside it). Where no namespace may be made, the same
# folder named by GDAL_DRIVER_PATH, and said.
sample=$root/usr/share/orvu/sample/$volume
gdal_out=$work/gdalinfo.txt
if unshare -m --propagation private true 2>/dev/null; then
  unshare -m --propagation private sh -c \
    'mount --bind "$1" "$2" && env -u GDAL_DRIVER_PATH gdalinfo "$3"' sh \
    "$root$plugin_dir" "$plugin_dir" "$sample" >"$gdal_out" 2>&1 || fail "gdalinfo: $(cat "$gdal_out")"
else
  echo "no mount namespace here: gdalinfo with GDAL_DRIVER_PATH=$root$plugin_dir"
  GDAL_DRIVER_PATH=$root$plugin_dir gdalinfo "$sample" >"$gdal_out" 2>&1 || fail "gdalinfo: $(cat "$gdal_out")"
fi
grep -q '^Driver: ORVU/ALOS PRISM/AVNIR-2 Level 1B1 (orvu)$' "$gdal_out" &&
  grep -q '^RPC Metadata:' "$gdal_out" && grep -q '^Size is 19584, 1600$' "$gdal_out" ||
  fail "gdalinfo on the installed sample: $(head -n 20 "$gdal_out")"
echo "gdalinfo opens the installed sample with the packaged driver"
unset LD_LIBRARY_PATH

# The manual page renders.
page=$(MANWIDTH=80 man -P cat -l "$root/usr/share/man/man1/orvu-host.1.gz" 2>"$work/man.err")
grep -q '^NAME' <<<"$page" && grep -q 'orvu-host *- *command-line host' <<<"$page" &&
  grep -q 'titles' <<<"$page" || fail "man orvu-host: $(head -n 20 <<<"$page") $(cat "$work/man.err")"

for deb in "${all[@]}"; do
  printf '%s: %s bytes, installed size %s KiB\n' "$(basename "$deb")" "$(stat -c %s "$deb")" \
    "$(dpkg-deb -f "$deb" Installed-Size)"
done
echo "ok: ${#all[@]} packages"
