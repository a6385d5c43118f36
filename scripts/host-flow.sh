#!/usr/bin/env bash
# Runs the whole host flow on the bundled sample with a built orvu-host:
# titles, instance, check, support, metadata, model, view --no-ui.
# Usage: scripts/host-flow.sh HOST [WRAPPER ...]
#   HOST     path of orvu-host (it finds the module and the sample itself)
#   WRAPPER  optional command to run each step under (e.g. valgrind ...)
# Stops at the first step that fails and names it.
set -euo pipefail

if [ "$#" -lt 1 ]; then
  echo "usage: $0 HOST [WRAPPER ...]" >&2
  exit 2
fi
host=$1
shift
if [ ! -x "$host" ]; then
  echo "host-flow: no executable orvu-host at $host (build it first)" >&2
  exit 1
fi

steps=("titles" "instance" "check" "support" "metadata" "model" "view --no-ui")
for step in "${steps[@]}"; do
  echo "==> orvu-host $step"
  # shellcheck disable=SC2086 # a step is a subcommand plus its flags
  if ! "$@" "$host" $step; then
    echo "host-flow: step \"orvu-host $step\" failed" >&2
    exit 1
  fi
done
