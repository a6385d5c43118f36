#!/usr/bin/env bash
# Shows that scripts/check-layers.sh passes on the checkout and fails on
# each kind of crossing: a copy of the layer folders gets one wrong
# include at a time, and the check must name the file and line.
# Usage: tests/system/layers/layers_check_test.sh CHECKOUT
set -uo pipefail

checkout=$1
check=$checkout/scripts/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$check" "$checkout" >/dev/null; then
  echo "FAIL: the checkout itself crosses a layer:" >&2
  "$check" "$checkout" >&2
  exit 1
fi

failed=0
# One row per crossing: the file that gets the include, then the include.
while IFS='|' read -r target include; do
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/scripts"
  cp -r "$checkout/include" "$checkout/src" "$checkout/platform" "$checkout/tools" "$scratch/tree/"
  [ -f "$scratch/tree/$target" ] || { echo "FAIL: no $target in the checkout" >&2; failed=1; continue; }
  printf '%s\n' "$include" >>"$scratch/tree/$target"
  line=$(wc -l <"$scratch/tree/$target")
  if output=$("$check" "$scratch/tree" 2>&1); then
    echo "FAIL: $include in $target was not caught" >&2
    failed=1
  elif ! grep -qF "$target:$line includes" <<<"$output"; then
    echo "FAIL: $include in $target was refused without naming $target:$line:" >&2
    echo "$output" >&2
    failed=1
  else
    echo "ok: $include in $target is refused"
  fi
done <<'ROWS'
src/metadata/extraction.cpp|#include "ceos/ceos_layout.h"
src/model/lagrange.h|#include <core/native_file.h>
src/plugin/sensor_titles.h|#include "api/core/terminal_text.h"
platform/ceos/ceos_reader.cpp|#include "metadata/extraction.h"
platform/core/native_file.cpp|#include "host/no_such_header.h"
platform/orbit/omega_phi_kappa.cpp|#include "plugin/sensor_titles.h"
tools/orvu-host/commands/view.cpp|#include "ceos/ceos_fields.h"
tools/orvu-host/main.cpp|#include "model/lagrange.h"
tools/orvu-synth/record_buffer.h|#include "ui/ui_build.h"
tools/orvu-synth/write_volume.cpp|#include "dataset/session.h"
ROWS
exit $failed
