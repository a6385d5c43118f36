#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, as
# scripts/packages.txt lists them by purpose. Quick and silent when
# everything is present; apt-get runs only for what is missing.
# Usage: scripts/setup-deps.sh [--print] [--for PURPOSE ...] [PACKAGE ...]
#        (no package or purpose: every purpose's packages; --print lists
#        them, one a line, and installs nothing)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=$here/packages.txt

# The packages of one purpose, with those of the purposes it names.
packages_for() {
  local line
  line=$(grep -E "^$1:" "$list" | head -1)
  if [ -z "$line" ]; then
    echo "setup-deps: no purpose '$1' in $list" >&2
    return 1
  fi
  local word
  for word in ${line#*:}; do
    case $word in
      @*) packages_for "${word#@}" ;;
      *) echo "$word" ;;
    esac
  done
}

print=no
if [ "${1:-}" = --print ]; then
  print=yes
  shift
fi
wanted=()
if [ "$#" -eq 0 ]; then
  for purpose in $(sed -n 's/^\([a-z0-9_-]*\):.*/\1/p' "$list"); do
    mapfile -t -O "${#wanted[@]}" wanted < <(packages_for "$purpose")
  done
fi
while [ "$#" -gt 0 ]; do
  if [ "$1" = --for ] && [ "$#" -ge 2 ]; then
    mapfile -t -O "${#wanted[@]}" wanted < <(packages_for "$2") || exit 1
    packages_for "$2" >/dev/null || exit 1
    shift 2
  else
    wanted+=("$1")
    shift
  fi
done
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | awk 'NF && !seen[$0]++')
if [ "$print" = yes ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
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
