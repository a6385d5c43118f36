#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Quick and silent when everything is present; apt-get runs only for what
# is missing. Usage: scripts/setup-deps.sh [package ...]  (default: all)
set -euo pipefail

ALL_PACKAGES=(cmake g++ make libgtest-dev libbenchmark-dev libcli11-dev
  nlohmann-json3-dev valgrind clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix mingw-w64 wine64 chromium tmux python3 strace
  help2man lintian dpkg-dev file man-db pkg-config binutils liberfa-dev gdal-bin curl clang-tidy
  libxml2-utils)

if [ "$#" -gt 0 ]; then
  wanted=("$@")
else
  wanted=("${ALL_PACKAGES[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  # dpkg -s also lists removed-but-configured packages; insist on "installed".
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  if [ "$status" != "installed" ]; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "setup-deps: missing Debian packages: ${missing[*]}" >&2

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "setup-deps: not root and no password-less sudo; install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null

# Recheck: a package that apt could not provide must stop the caller here.
still=()
for package in "${missing[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || still+=("$package")
done
if [ "${#still[@]}" -gt 0 ]; then
  echo "setup-deps: could not install: ${still[*]}" >&2
  exit 1
fi
echo "setup-deps: installed ${missing[*]}" >&2
