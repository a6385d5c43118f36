#!/usr/bin/env bash
# The host touches each dataset file once where once is enough, counted
# under strace, so the test does not depend on the machine's speed:
# - `orvu-host metadata` opens the leader, supplementary and image files
#   once: the part sources it prints come from the plug-in's own read; the
#   volume twice, by the plug-in's recognition and its read, and not by a
#   look of the host's own before the plug-in has said no;
# - `orvu-host support` looks each of the volume, leader, trailer and
#   supplementary files up once: finding a name's spelling on disk also
#   tells that it exists.
#   host_files_once.sh ORVU_HOST SAMPLE_DIR
set -euo pipefail
host="$1" sample="$2"
if ! command -v strace >/dev/null 2>&1; then
    echo "SKIP: strace is not installed (scripts/setup-deps.sh installs it)"
    exit 77
fi
volume="$(ls "$sample"/VOL-* | head -n 1)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
# times TRACE CALL_PATTERN COUNT KIND...: fails when a kind's file is met
# other than COUNT times.
times() {
    local trace="$1" call="$2" count="$3"
    shift 3
    for kind in "$@"; do
        local seen
        seen="$(grep -cE "$call\((AT_FDCWD, )?\"$sample/$kind-[^\"]*\"" "$trace" || true)"
        echo "$(basename "$trace"): $kind $seen time(s), $count expected"
        if [ "$seen" -ne "$count" ]; then status=1; fi
    done
}
strace -f -e trace=openat -o "$work/metadata" "$host" metadata "$volume" >/dev/null
times "$work/metadata" openat 1 LED SUP IMG-01 IMG-02 IMG-03 IMG-04
times "$work/metadata" openat 2 VOL
strace -f -e trace=newfstatat,stat,lstat,statx -o "$work/support" "$host" support "$volume" >/dev/null
times "$work/support" '(newfstatat|stat|lstat|statx)' 1 VOL LED TRL SUP
exit "$status"
