#!/usr/bin/env bash
# The main job on the bundled sample: installs what the build needs,
# builds the default preset (which also writes the sample dataset into
# build/sample/) and runs the whole host flow on it.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup-deps.sh cmake g++ make libgtest-dev libbenchmark-dev libcli11-dev \
  nlohmann-json3-dev libgdal-dev gdal-bin
cmake --preset default
cmake --build --preset default -j "$jobs"
scripts/host-flow.sh build/bin/orvu-host
echo "demo: the whole flow ran on the bundled sample (build/sample/)"
