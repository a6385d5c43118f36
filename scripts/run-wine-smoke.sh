#!/usr/bin/env bash
# Runs the Windows check program of a mingw build under wine, headless,
# in a wine prefix of its own under the build folder.
# Usage: scripts/run-wine-smoke.sh BUILD_DIR [DATASET_VOLUME_FILE]
# With a volume file it also prints the model's bits on stdout.
set -euo pipefail

if [ "$#" -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [DATASET_VOLUME_FILE]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
bin="$build/bin"
for file in orvu-dll-smoke.exe orvu.dll orvuplatform.dll; do
  if [ ! -f "$bin/$file" ]; then
    echo "run-wine-smoke: $bin/$file is missing (build the mingw preset first)" >&2
    exit 1
  fi
done

# wine64 is the 64-bit loader; the plain "wine" wrapper asks for wine32.
if command -v wine64 >/dev/null 2>&1; then
  wine=wine64
elif [ -x /usr/lib/wine/wine64 ]; then
  wine=/usr/lib/wine/wine64
else
  echo "run-wine-smoke: wine64 is not installed (Debian package wine64)" >&2
  exit 1
fi

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No mono or gecko installers, no window: this runs on machines without a display.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run-wine-smoke: creating the wine prefix (the first boot can take a minute)" >&2
  timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
  if command -v wineserver >/dev/null 2>&1; then wineserver -w || true; fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "run-wine-smoke: wineboot did not create $WINEPREFIX" >&2
    exit 1
  fi
fi

args=()
if [ "$#" -ge 2 ]; then
  # Windows sees the Unix root as drive Z:.
  volume=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  args+=("Z:${volume//\//\\}")
fi
cd "$bin"
timeout 300 "$wine" orvu-dll-smoke.exe "${args[@]}" </dev/null
