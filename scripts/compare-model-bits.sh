#!/usr/bin/env bash
# Both builds give the same bits: the model of the bundled sample from the
# native build (orvu-host --json model) and from the Windows DLL under wine
# (the Windows check program), compared value by value as 64-bit patterns.
# Usage: scripts/compare-model-bits.sh NATIVE_BUILD_DIR MINGW_BUILD_DIR
set -euo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: $0 NATIVE_BUILD_DIR MINGW_BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)
mingw=$(cd "$2" && pwd)

marker="$native/sample/SAMPLE_VOLUME"
if [ ! -f "$marker" ]; then
  echo "compare-model-bits: no bundled sample at $native/sample (build the default preset)" >&2
  exit 1
fi
volume="$native/sample/$(head -n 1 "$marker")"
if ! command -v python3 >/dev/null 2>&1; then
  echo "compare-model-bits: python3 is not installed (Debian package python3)" >&2
  exit 1
fi

out="$mingw/model-bits"
mkdir -p "$out"
"$native/bin/orvu-host" --json model "$volume" >"$out/native.json"
python3 "$here/model-json-bits.py" <"$out/native.json" >"$out/native.txt"
"$here/run-wine-smoke.sh" "$mingw" "$volume" >"$out/windows.txt"

if ! diff -u "$out/native.txt" "$out/windows.txt" >"$out/diff.txt"; then
  echo "compare-model-bits: the builds differ (first lines of $out/diff.txt):" >&2
  head -n 20 "$out/diff.txt" >&2
  exit 1
fi
echo "compare-model-bits: both builds give the same bits ($(wc -l <"$out/native.txt") values)"
