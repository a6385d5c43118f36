#!/usr/bin/env bash
# Builds the Debian packages from a build of the `package` preset and checks
# that they have Debian's shape: lintian reports no error, the binaries are
# stripped with their debug information in orvu-dbgsym (by build ID), no
# run paths, everything under /usr with versioned libraries and man pages.
# Then unpacks the package with dpkg -x into a throw-away root (nothing is
# installed on the system) and runs orvu-host from PATH there.
# Usage: deb_test.sh PACKAGE_BUILD_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
unset LD_LIBRARY_PATH
# shellcheck source=tests/install/package_test.sh
source "$here/package_test.sh"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log") ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
shopt -s nullglob
debs=("$work"/package/orvu_*.deb)
dbgsyms=("$work"/package/orvu-dbgsym_*.ddeb "$work"/package/orvu-dbgsym_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one package, found ${#debs[@]}"
[[ ${#dbgsyms[@]} -eq 1 ]] || fail "expected one debug symbol package, found ${#dbgsyms[@]}"
deb=${debs[0]}
dbgsym=${dbgsyms[0]}
[[ $(dpkg-deb -f "$deb" Package) == orvu ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* ]] || fail "depends: $depends"
[[ $(dpkg-deb -f "$dbgsym" Depends) == "orvu (= $(dpkg-deb -f "$deb" Version))" ]] ||
  fail "the debug symbols do not depend on exactly this package"

# The ldconfig trigger, a shlibs file for the two libraries, and no
# maintainer script that would only run ldconfig again.
dpkg-deb -e "$deb" "$work/control"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" || fail "no ldconfig trigger"
grep -q '^liborvu 0 orvu' "$work/control/shlibs" && grep -q '^liborvuplatform 0 orvu' "$work/control/shlibs" ||
  fail "shlibs: $(cat "$work/control/shlibs")"
[[ ! -e $work/control/postinst && ! -e $work/control/postrm ]] || fail "maintainer scripts left"

# lintian: warnings are listed, errors fail.
lintian --tag-display-limit 0 "$deb" "$dbgsym" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi

dpkg -x "$deb" "$work/root"
dpkg -x "$dbgsym" "$work/dbgsym"
root=$work/root
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=lib/$multiarch
volume=$(check_layout "$root/usr")
for man in orvu-host orvu-synth; do
  [[ -f $root/usr/share/man/man1/$man.1.gz ]] || fail "no man page for $man"
done
[[ -f $root/usr/share/doc/orvu/copyright && -f $root/usr/share/doc/orvu/changelog.gz ]] ||
  fail "copyright or changelog missing"

# Stripped, no run path, and each binary's debug information is in the
# debug package under its build ID.
for binary in usr/bin/orvu-host usr/bin/orvu-synth "usr/$libdir/liborvu.so.0.1.0" \
              "usr/$libdir/liborvuplatform.so.0.1.0"; do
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
version=$(orvu-host --version)
[[ $version == "orvu-host $(dpkg-deb -f "$deb" Version) (Release build)" ]] ||
  fail "version: $version"
grep -q '(Release build)$' <<<"$(orvu-synth --version)" || fail "orvu-synth --version"
run_host orvu-host "$root/usr/share/orvu/sample/$volume"
unset LD_LIBRARY_PATH

# The manual page renders.
page=$(MANWIDTH=80 man -P cat -l "$root/usr/share/man/man1/orvu-host.1.gz" 2>"$work/man.err")
grep -q '^NAME' <<<"$page" && grep -q 'orvu-host *- *command-line host' <<<"$page" &&
  grep -q 'titles' <<<"$page" || fail "man orvu-host: $(head -n 20 <<<"$page") $(cat "$work/man.err")"

printf 'package %s: %s bytes, installed size %s KiB; %s: %s bytes\n' "$(basename "$deb")" \
  "$(stat -c %s "$deb")" "$(dpkg-deb -f "$deb" Installed-Size)" "$(basename "$dbgsym")" \
  "$(stat -c %s "$dbgsym")"
echo "ok: $deb"
