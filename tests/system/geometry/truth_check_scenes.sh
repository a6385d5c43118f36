#!/usr/bin/env bash
# Writes every scene of the geometry tests (their one list,
# geometry_scenes.h) with orvu-synth and has truth_check.py recompute each
# truth.json by its own route. Status 77 (a skip) when python3-erfa or
# numpy is missing; usage: truth_check_scenes.sh PYTHON3 BIN_DIR
set -euo pipefail
python=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scenes=()
while IFS= read -r scene; do
  scenes+=("$scene")
done < <(sed -n -e '/^ *\/\//d' -e 's/.*{"\([a-z0-9_]*\)", "\(--[^"]*\)"}.*/\1 \2/p' "$here/geometry_scenes.h")
if [ "${#scenes[@]}" -lt 20 ]; then
  echo "truth_check_scenes: only ${#scenes[@]} scenes read" >&2
  exit 1
fi

truths=()
for scene in "${scenes[@]}"; do
  name=${scene%% *}
  read -r -a options <<<"${scene#* }"
  "$bin/orvu-synth" --out "$work/$name" "${options[@]}" >/dev/null
  truths+=("$work/$name/truth.json")
done
cd "$work"
"$python" "$here/truth_check.py" --bound 0.01 "${truths[@]/#$work\//}"
