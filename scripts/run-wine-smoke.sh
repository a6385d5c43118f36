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

wine=$("$(dirname "$0")/wine-prefix.sh" "$build")
# shellcheck source=scripts/wine-env.sh
. "$(dirname "$0")/wine-env.sh"

args=()
if [ "$#" -ge 2 ]; then
  # Windows sees the Unix root as drive Z:.
  volume=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  args+=("Z:${volume//\//\\}")
fi
cd "$bin"
timeout 300 "$wine" orvu-dll-smoke.exe "${args[@]}" </dev/null
