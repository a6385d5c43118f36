#!/usr/bin/env bash
# Runs the host flow (check, support, metadata, model, view without a UI)
# on malformed datasets under memcheck. A step may well refuse the dataset
# (exit 1 or 2); only a memcheck error, a lost byte or a crash fails.
# Usage: scripts/malformed-flow.sh BIN_DIR
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: $0 BIN_DIR" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

memcheck_error=97
memcheck=(valgrind --quiet --error-exitcode=$memcheck_error --leak-check=full
  --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect)

# name, then a shell command that damages the dataset in the current folder
# (14045: the type byte of leader record 4; 6122: inside the scene
# header's pixels per line)
cases=(
  "leader-truncated|truncate -s 5000 LED-*"
  "leader-empty|truncate -s 0 LED-*"
  "supplement-missing|rm SUP-*"
  "supplement-cut-inside-a-record|truncate -s 1000 SUP-*"
  "volume-length-zero|printf '\\000\\000\\000\\000' | dd of=\$(ls VOL-*) bs=1 seek=8 conv=notrunc status=none"
  "image-descriptor-garbage|printf 'xxxxxxxx' | dd of=\$(ls IMG-01-*) bs=1 seek=236 conv=notrunc status=none"
  "leader-is-a-directory|f=\$(ls LED-*); rm \$f; mkdir \$f"
  "leader-record-of-another-type-and-a-bad-field|printf 'c' | dd of=\$(ls LED-*) bs=1 seek=14045 conv=notrunc status=none; printf 'xx' | dd of=\$(ls LED-*) bs=1 seek=6122 conv=notrunc status=none"
)

failed=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  damage=${entry#*|}
  dir=$work/$name
  "$bin/orvu-synth" --sensor prism --lines 64 --out "$dir" >/dev/null
  (cd "$dir" && eval "$damage")
  volume=$(ls "$dir"/VOL-*)
  for step in check support metadata model "view --no-ui"; do
    status=0
    # shellcheck disable=SC2086 # a step is a subcommand plus its flags
    "${memcheck[@]}" "$bin/orvu-host" $step "$volume" >"$dir/step.log" 2>&1 || status=$?
    if [ "$status" -eq "$memcheck_error" ] || [ "$status" -gt 128 ]; then
      echo "malformed-flow: $name: orvu-host $step: status $status" >&2
      tail -n 30 "$dir/step.log" >&2
      failed=1
    fi
  done
  echo "==> malformed $name: memcheck clean"
done
exit $failed
