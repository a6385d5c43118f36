#!/usr/bin/env bash
# Runs the CTest suite of a mingw build under wine (CMake's emulator there
# is scripts/wine-run.sh), with one wine server kept up for the whole run:
# otherwise every test program starts and stops a server of its own, which
# costs most of the time a short test takes. The server is stopped at the
# end, whatever the outcome. The tests of tests/system/windows/wine-skips.txt are
# left out, each with its reason. Usage: scripts/wine-ctest.sh BUILD_DIR [CTEST ARGS...]
set -euo pipefail

if [ "$#" -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [CTEST ARGS...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
wine=$("$here/wine-prefix.sh" "$build")
# shellcheck source=scripts/wine-env.sh
. "$here/wine-env.sh"
server=$(wine_server_of "$wine")
if [ -z "$server" ]; then
  echo "wine-ctest: no wineserver found beside $wine" >&2
  exit 1
fi

stop_server() { "$server" -k >/dev/null 2>&1 || true; }
trap stop_server EXIT
# "-p" is refused while a server is up, as one is for a few seconds after
# any wine program ends.
timeout 120 "$server" -w </dev/null >/dev/null 2>&1 || true
"$server" -p </dev/null >/dev/null 2>&1
# The first program of a server session starts wine's own services, which
# live as long as the server and keep the standard output they were given:
# start them here on /dev/null, not on the pipe of a test that CTest reads.
timeout 300 "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
# The listed tests are left out, each with its reason (tests/system/windows/wine-skips.txt).
skips="$here/../tests/system/windows/wine-skips.txt"
exclude=$(grep -v '^#' "$skips" | sed -n 's/^\([^ ]*\)  #.*/\1/p' | paste -sd '|')
echo "wine-ctest: leaving out $(grep -vc '^#' "$skips") patterns of tests/system/windows/wine-skips.txt:"
grep -v '^#' "$skips" | sed 's/^/  /'
cd "$build"
# A case that fails is run once more: under a loaded machine wine now and
# then ends a program at start-up, with no output of its own (seen once in
# about 4000 runs). A case that fails twice fails the leg; native runs of
# the same cases never repeat.
ctest --no-tests=error --output-on-failure --timeout 600 --repeat until-pass:2 \
  ${exclude:+-E "$exclude"} "$@"
