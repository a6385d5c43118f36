# Sourced by the scripts that run Windows programs under wine: a headless,
# quiet 64-bit prefix of the build folder's own. Expects $build to be set.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No mono or gecko installers, no window: this runs on machines without a display.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY

# The server that belongs to a wine loader: beside it first (where Debian
# keeps it, off PATH), PATH only as a fallback. Prints nothing when none.
wine_server_of() {
  local candidate
  for candidate in "$(dirname "$1")/wineserver64" "$(dirname "$1")/wineserver" \
    "$(command -v wineserver64 || true)" "$(command -v wineserver || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
}
