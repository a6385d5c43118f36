#!/usr/bin/env bash
# Both builds give the same bits: the model of the bundled sample and of
# every scene the geometry tests generate (with our SUP file, without one
# and with a foreign one, so the records derived from the leader too), from
# the native build (orvu-host --json model) and from the Windows DLL under
# wine (the Windows check program), compared value by value as 64-bit
# patterns. Both builds read the scenes the native orvu-synth writes (the
# Windows orvu-synth's own trigonometry rounds some last bits differently,
# so its scenes are equivalent but not byte-identical).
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
if ! command -v python3 >/dev/null 2>&1; then
  echo "compare-model-bits: python3 is not installed (Debian package python3)" >&2
  exit 1
fi

# The scenes of the geometry tests, from their one list: every
# {"name", "--options"} pair of tests/system/geometry/geometry_scenes.h.
list="$here/../tests/system/geometry/geometry_scenes.h"
scenes=()
while IFS= read -r scene; do
  scenes+=("$scene")
done < <(sed -n -e '/^ *\/\//d' -e 's/.*{"\([a-z0-9_]*\)", "\(--[^"]*\)"}.*/\1 \2/p' "$list")
if [ "${#scenes[@]}" -lt 10 ]; then
  echo "compare-model-bits: only ${#scenes[@]} scenes read from $list" >&2
  exit 1
fi

# One wine server for all the scenes, as scripts/wine-ctest.sh keeps one:
# a server and wine's services started per scene cost most of the time.
wine=$("$here/wine-prefix.sh" "$mingw")
build=$mingw
# shellcheck source=scripts/wine-env.sh
. "$here/wine-env.sh"
server=$(wine_server_of "$wine")
if [ -n "$server" ]; then
  trap '"$server" -k >/dev/null 2>&1 || true' EXIT
  # "-p" is refused while a server is up, as one is for a few seconds after
  # any wine program ends (the check program of the leg's step before).
  timeout 120 "$server" -w </dev/null >/dev/null 2>&1 || true
  if ! "$server" -p </dev/null >/dev/null 2>&1; then
    echo "compare-model-bits: could not start the wine server of $mingw/wineprefix" >&2
    exit 1
  fi
  timeout 300 "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi

out="$mingw/model-bits"
rm -rf "$out"
mkdir -p "$out/native"
names=(sample)
volumes=("$native/sample/$(head -n 1 "$marker")")
for scene in "${scenes[@]}"; do
  name=${scene%% *}
  # shellcheck disable=SC2086 # the scene's options are words
  volume=$("$native/bin/orvu-synth" --out "$out/native/$name" ${scene#* } | head -n 1)
  names+=("$name")
  volumes+=("$volume")
done

# The scenes known to differ, each with its reason (model-bits-differ.txt).
declare -A known=()
while IFS= read -r line; do
  case $line in ''|'#'*) continue ;; esac
  known[${line%%  #*}]=${line#*  # }
done <"$here/../tests/system/windows/model-bits-differ.txt"

failed=0
values=0
same=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  "$native/bin/orvu-host" --json model "${volumes[$i]}" >"$out/$name.native.json"
  python3 "$here/model-json-bits.py" <"$out/$name.native.json" >"$out/$name.native.txt"
  "$here/run-wine-smoke.sh" "$mingw" "${volumes[$i]}" >"$out/$name.windows.txt"
  if diff -u "$out/$name.native.txt" "$out/$name.windows.txt" >"$out/$name.diff"; then
    same=$((same + 1))
    if [ -n "${known[$name]+set}" ]; then
      echo "compare-model-bits: $name now has the same bits in both builds; remove it from model-bits-differ.txt" >&2
      failed=$((failed + 1))
    fi
  elif [ -n "${known[$name]+set}" ]; then
    echo "compare-model-bits: $name differs, as listed: ${known[$name]} ($(grep -c '^-[a-z]' "$out/$name.diff") values)" >&2
  else
    echo "compare-model-bits: the builds differ on $name (first lines of $out/$name.diff):" >&2
    head -n 20 "$out/$name.diff" >&2
    failed=$((failed + 1))
  fi
  values=$((values + $(wc -l <"$out/$name.native.txt")))
done
if [ "$failed" -ne 0 ]; then
  echo "compare-model-bits: $failed of ${#names[@]} scenes differ or are listed wrongly" >&2
  exit 1
fi
echo "compare-model-bits: both builds give the same bits on $same of ${#names[@]} scenes ($values values); ${#known[@]} differ as listed in model-bits-differ.txt"
