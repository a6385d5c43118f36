#!/usr/bin/env bash
# The system calls of one host pass, counted under strace against the
# budget: PRISM at most 46, AVNIR-2 at most 38, names as written and in
# lower case alike; no pixel byte and no byte twice. The count does not
# depend on the machine's speed, so it may fail a test where a timing may
# not.
#   syscall_budget.sh PASS_TRACE MODULE CHECK_TRACE_PY
set -euo pipefail
pass_trace="$1" module="$2" check="$3"
if ! command -v strace >/dev/null 2>&1; then
    echo "SKIP: strace is not installed (scripts/setup-deps.sh installs it)"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
strace -f -s 256 -o "$work/trace" "$pass_trace" "$module" 2>/dev/null
python3 "$check" "$work/trace" --budget prism=46 --budget avnir2=38
