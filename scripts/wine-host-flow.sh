#!/usr/bin/env bash
# The host flow of the Windows build under wine against the native build's:
# titles, check, support, metadata, model, project, view --html and
# report --html, as text and as JSON, on the bundled sample and on scenes
# the native orvu-synth writes. Every output must equal the native one
# byte for byte once the dataset's folder is replaced by a placeholder
# (Windows names it with "\" where the native build uses "/").
# Usage: scripts/wine-host-flow.sh NATIVE_BUILD_DIR MINGW_BUILD_DIR
set -euo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: $0 NATIVE_BUILD_DIR MINGW_BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)
mingw=$(cd "$2" && pwd)
for file in "$native/bin/orvu-host" "$native/bin/orvu-synth" "$mingw/bin/orvu-host.exe"; do
  if [ ! -f "$file" ]; then
    echo "wine-host-flow: $file is missing (build the default and mingw presets)" >&2
    exit 1
  fi
done

work="$mingw/host-flow"
rm -rf "$work"
mkdir -p "$work/scenes"
volumes=("$native/sample/$(head -n 1 "$native/sample/SAMPLE_VOLUME")")
for scene in "avnir2 --sensor avnir2 --seed 7" "forward --sensor prism --view forward --seed 3"; do
  name=${scene%% *}
  # shellcheck disable=SC2086 # the scene's options are words
  volumes+=("$("$native/bin/orvu-synth" --out "$work/scenes/$name" ${scene#* } | head -n 1)")
done

steps=("titles" "check" "support" "metadata" "model" "project --pixel 100,200 --ground 35.5,139.5"
  "view --html @/view.html" "report --html @/report.html")

# Runs one step of one build; $1 is native or windows, $2 the output folder.
run_step() {
  local build=$1 out=$2 volume=$3 json=$4 step=$5
  local -a command
  if [ "$build" = native ]; then
    command=("$native/bin/orvu-host")
  else
    command=("$here/wine-run.sh" "$mingw" "$mingw/bin/orvu-host.exe")
  fi
  [ -n "$json" ] && command+=("--json")
  # shellcheck disable=SC2086 # a step is a subcommand plus its flags
  set -- ${step//@/$out}
  local status=0
  "${command[@]}" "$@" "$volume" >"$out/stdout" 2>"$out/stderr" </dev/null || status=$?
  echo "exit $status" >>"$out/stdout"
}

# The dataset's folder in both spellings, and the output folder, become
# placeholders; Windows' "\" inside the folder's part of a path becomes "/".
normalise() {
  local file=$1 folder=$2 out=$3
  local windows="Z:${folder//\//\\}"
  python3 - "$file" "$folder" "$windows" "$out" <<'PY'
import re, sys
path, folder, windows, out = sys.argv[1:]
text = open(path, encoding="utf-8", errors="surrogateescape").read()
for spelling in (windows.replace("\\", "\\\\"), windows, folder):
    text = text.replace(spelling, "<folder>")
text = text.replace(out, "<out>")
text = re.sub(r"<folder>(\\\\|\\)", "<folder>/", text)
open(path, "w", encoding="utf-8", errors="surrogateescape").write(text)
PY
}

failed=0
compared=0
for volume in "${volumes[@]}"; do
  folder=$(dirname "$volume")
  for json in "" "--json"; do
    for step in "${steps[@]}"; do
      for build in native windows; do
        mkdir -p "$work/run/$build"
        rm -f "$work/run/$build"/*
        run_step "$build" "$work/run/$build" "$volume" "$json" "$step"
        for file in "$work/run/$build"/*; do
          normalise "$file" "$folder" "$work/run/$build"
        done
      done
      compared=$((compared + 1))
      if ! diff -r "$work/run/native" "$work/run/windows" >"$work/diff.txt"; then
        echo "wine-host-flow: orvu-host $json $step on $volume differs:" >&2
        head -n 20 "$work/diff.txt" >&2
        failed=$((failed + 1))
      fi
    done
  done
done
if [ "$failed" -ne 0 ]; then
  echo "wine-host-flow: $failed of $compared outputs differ" >&2
  exit 1
fi
echo "wine-host-flow: all $compared outputs of the Windows host equal the native ones"
