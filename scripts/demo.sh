#!/usr/bin/env bash
# The main job on the bundled sample: installs what the demo needs
# (scripts/packages.txt, purpose "demo"), builds the default preset (which
# also writes the sample dataset into build/sample/) and runs the whole
# host flow on it.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup-deps.sh --for demo
cmake --preset default
cmake --build --preset default -j "$jobs"
scripts/host-flow.sh build/bin/orvu-host
echo "demo: the whole flow ran on the bundled sample (build/sample/)"
