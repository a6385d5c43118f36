#!/usr/bin/env bash
# The system calls of one host pass, counted under strace against the
# budget: PRISM and AVNIR-2 at most 35 each, with one read of the dataset's
# folder. Names in lower case cost their look-ups and directory reads and
# no more: each export looks a missing upper-case name up once and reads
# the folder (an open, a stat, two getdents64 and a close), three more
# reads and four missed look-ups in all, 54 calls. No pixel byte and no
# byte twice. The count does not depend on the machine's speed, so it may
# fail a test where a timing may not.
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
python3 "$check" "$work/trace" --budget prism=35 --budget avnir2=35 \
    --budget prism_lower=54 --budget avnir2_lower=54
