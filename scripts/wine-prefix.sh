#!/usr/bin/env bash
# Makes (once) and checks the wine prefix of a mingw build folder, headless.
# Usage: scripts/wine-prefix.sh BUILD_DIR
# Prints nothing on success but the path of the wine loader to use, so that
# callers can do: wine=$(scripts/wine-prefix.sh build-mingw).
#
# Why this is more than "wineboot --init": wineboot returns before the wine
# server has written the registry files, so a prefix tested right after it
# may look missing. We wait on the server that belongs to the wine in use
# (on Debian it sits beside wine64 in wine's library folder, not on PATH),
# and a prefix counts as made only once a marker is written after every
# piece was seen. Several callers at once (ctest -j) serialise on a lock.
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)

# wine64 is the 64-bit loader; the plain "wine" wrapper asks for wine32.
wine=""
for candidate in "$(command -v wine64 || true)" /usr/lib/wine/wine64; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then
    wine=$(readlink -f "$candidate")
    break
  fi
done
if [ -z "$wine" ]; then
  echo "wine-prefix: wine64 is not installed (Debian package wine64)" >&2
  exit 1
fi
# shellcheck source=scripts/wine-env.sh
. "$(dirname "$0")/wine-env.sh"
server=$(wine_server_of "$wine")
if [ -z "$server" ]; then
  echo "wine-prefix: no wineserver found beside $wine" >&2
  exit 1
fi

marker="$WINEPREFIX/.orvu-prefix-complete"

prefix_complete() {
  [ -s "$WINEPREFIX/system.reg" ] && [ -s "$WINEPREFIX/user.reg" ] &&
    [ -s "$WINEPREFIX/userdef.reg" ] &&
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] &&
    [ -e "$WINEPREFIX/dosdevices/z:" ]
}

boot_once() {
  rm -rf "$WINEPREFIX"
  timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
  # -w returns once the server has flushed the registry and exited.
  timeout 300 "$server" -w </dev/null >/dev/null 2>&1 || true
  prefix_complete
}

make_prefix() {
  [ -f "$marker" ] && prefix_complete && return 0
  echo "wine-prefix: creating $WINEPREFIX (the first boot can take a minute)" >&2
  if ! boot_once; then
    echo "wine-prefix: the first boot left an incomplete prefix; trying once more" >&2
    if ! boot_once; then
      echo "wine-prefix: wineboot did not create a complete prefix in $WINEPREFIX" >&2
      return 1
    fi
  fi
  touch "$marker"
}

mkdir -p "$build"
exec 9>"$build/.wineprefix.lock"
flock 9
make_prefix
flock -u 9
echo "$wine"
