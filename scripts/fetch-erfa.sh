#!/usr/bin/env bash
# Fetches the ERFA sources the Windows cross build compiles (Debian ships
# no mingw ERFA): Debian's own tarball of the version liberfa-dev has on
# Linux, so both builds run the same routines. The tarball is checked
# against its SHA-256 before anything in it is unpacked; one that does not
# match is refused and deleted. Unpacked once per destination: a second
# call with the sources in place and checked does nothing.
# Usage: scripts/fetch-erfa.sh DEST_DIR [TARBALL]
#   TARBALL: a local copy to use instead of downloading (checked all the same).
# Prints the folder that holds the sources (erfa.h and the .c files).
set -euo pipefail

version=2.0.0
sha256=e40f5175604c50c46fded7f9f76565dd5879a7f4ee27fa4484c2af217b7dfeb4
url=http://deb.debian.org/debian/pool/main/e/erfa/erfa_${version}.orig.tar.gz

if [ "$#" -lt 1 ] || [ "$#" -gt 2 ]; then
  echo "usage: $0 DEST_DIR [TARBALL]" >&2
  exit 2
fi
dest=$1
local_copy=${2:-}
sources="$dest/erfa-$version/src"
stamp="$dest/erfa-$version.sha256"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$sha256" ] && [ -f "$sources/erfa.h" ]; then
  echo "$sources"
  exit 0
fi

mkdir -p "$dest"
tarball="$dest/erfa_${version}.orig.tar.gz"
partial="$tarball.part"
rm -f "$partial"
# A tarball already fetched here is checked again rather than fetched again.
if [ -z "$local_copy" ] && [ -f "$tarball" ]; then
  local_copy=$tarball
fi
if [ -n "$local_copy" ]; then
  cp "$local_copy" "$partial"
elif command -v curl >/dev/null 2>&1; then
  echo "fetch-erfa: downloading $url" >&2
  if ! curl -fsSL --retry 2 --connect-timeout 30 --max-time 300 -o "$partial" "$url"; then
    rm -f "$partial"
    echo "fetch-erfa: could not download $url (the Windows build needs ERFA $version;" \
      "give a local copy of that tarball as ORVU_ERFA_TARBALL)" >&2
    exit 1
  fi
elif command -v wget >/dev/null 2>&1; then
  echo "fetch-erfa: downloading $url" >&2
  if ! wget -q --tries=3 --timeout=30 -O "$partial" "$url"; then
    rm -f "$partial"
    echo "fetch-erfa: could not download $url (the Windows build needs ERFA $version;" \
      "give a local copy of that tarball as ORVU_ERFA_TARBALL)" >&2
    exit 1
  fi
else
  echo "fetch-erfa: neither curl nor wget is installed (Debian package curl)" >&2
  exit 1
fi

got=$(sha256sum "$partial" | cut -d' ' -f1)
if [ "$got" != "$sha256" ]; then
  rm -f "$partial"
  echo "fetch-erfa: refused ${local_copy:-$url}: its SHA-256 is $got, not $sha256" >&2
  exit 1
fi
mv "$partial" "$tarball"

rm -rf "$dest/erfa-$version" "$stamp"
# Only the sources are taken, and no member may leave the destination.
if tar -tzf "$tarball" | grep -Eq '(^/|(^|/)\.\.(/|$))'; then
  echo "fetch-erfa: refused $tarball: a member's path leaves the folder" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$dest" --no-same-owner --no-same-permissions "erfa-$version/src" \
  "erfa-$version/LICENSE"
if [ ! -f "$sources/erfa.h" ]; then
  echo "fetch-erfa: $tarball holds no erfa-$version/src/erfa.h" >&2
  exit 1
fi
echo "$sha256" >"$stamp"
echo "$sources"
