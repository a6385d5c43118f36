# Sourced by the scripts that run Windows programs under wine: a headless,
# quiet 64-bit prefix of the build folder's own. Expects $build to be set.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No mono or gecko installers, no window: this runs on machines without a display.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY
