#!/usr/bin/env bash
# `orvu-host metadata` opens each of the dataset's leader, supplementary
# and image files once: the part sources it prints come from the read the
# plug-in made, not from a second read. Counted under strace, so it does
# not depend on the machine's speed.
#   host_opens_once.sh ORVU_HOST SAMPLE_DIR
set -euo pipefail
host="$1" sample="$2"
if ! command -v strace >/dev/null 2>&1; then
    echo "SKIP: strace is not installed (scripts/setup-deps.sh installs it)"
    exit 77
fi
volume="$(ls "$sample"/VOL-* | head -n 1)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
strace -f -e trace=openat -o "$work/trace" "$host" metadata "$volume" >/dev/null
status=0
for kind in LED SUP IMG-01 IMG-02 IMG-03 IMG-04; do
    opened="$(grep -c "\"$sample/$kind-[^\"]*\", [^)]*) = [0-9]" "$work/trace" || true)"
    echo "$kind: opened $opened time(s)"
    if [ "$opened" -ne 1 ]; then status=1; fi
done
exit "$status"
