#!/usr/bin/env bash
# The ERFA the platform links calls none of the C library's functions
# whose last bits differ between systems (sines, cosines, arctangents,
# exponentials and the like; sqrt and fmod are exact or correctly rounded
# everywhere): its copy of ERFA's static library must leave none of them
# undefined, and must call ours instead. The plain library, which does
# call them, must be refused, so the check is shown to see them. On Linux
# the platform library must also define every renamed function it uses
# and keep ERFA's names inside.
# Usage: tests/system/layers/erfa_trig_check_test.sh NM PORTABLE_ARCHIVE PLAIN_ARCHIVE [PLATFORM_LIBRARY]
set -uo pipefail

if [ "$#" -lt 3 ] || [ "$#" -gt 4 ]; then
  echo "usage: $0 NM PORTABLE_ARCHIVE PLAIN_ARCHIVE [PLATFORM_LIBRARY]" >&2
  exit 2
fi
nm=$1
portable=$2
plain=$3
platform=${4:-}
inexact='sin cos tan sincos asin acos atan atan2 sinh cosh tanh asinh acosh atanh exp exp2 expm1
  log log2 log10 log1p pow cbrt hypot erf erfc lgamma tgamma'

# Prints each inexact C library function ARCHIVE leaves undefined.
inexact_calls() {
  local undefined
  if ! undefined=$("$nm" -u "$1" | awk 'NF { print $NF }' | sort -u); then
    echo "FAIL: $nm cannot read $1" >&2
    return 2
  fi
  for name in $inexact; do
    if grep -qx -- "$name" <<<"$undefined"; then echo "$name"; fi
  done
}

failed=0
calls=$(inexact_calls "$portable") || exit 1
if [ -n "$calls" ]; then
  echo "FAIL: the platform's ERFA calls the C library's $(echo $calls)" >&2
  failed=1
else
  echo "ok: the platform's ERFA calls no inexact C library function"
fi
if ! "$nm" -u "$portable" | awk '$NF == "orvu_erfa_sincos" { found = 1 } END { exit !found }'; then
  echo "FAIL: the platform's ERFA does not call orvu_erfa_sincos: the renaming did not happen" >&2
  failed=1
fi
calls=$(inexact_calls "$plain") || exit 1
if ! grep -qx -e sin -e sincos <<<"$calls"; then
  echo "FAIL: the plain ERFA ($plain) was not refused: the check does not see its sines" >&2
  failed=1
else
  echo "ok: the plain ERFA is refused for its $(echo $calls)"
fi

if [ -n "$platform" ]; then
  missing=$("$nm" -D --undefined-only "$platform" | awk '$NF ~ /^orvu_erfa_/ { print $NF }')
  if [ -n "$missing" ]; then
    echo "FAIL: $platform leaves undefined $(echo $missing): an ERFA routine it links needs a function we do not define" >&2
    failed=1
  fi
  exported=$("$nm" -D --defined-only "$platform" | awk '$NF ~ /^era[A-Z]/ { print $NF }')
  if [ -n "$exported" ]; then
    echo "FAIL: $platform exports ERFA's $(echo $exported | cut -c1-200)" >&2
    failed=1
  fi
  [ "$failed" -ne 0 ] || echo "ok: $platform defines every renamed function it uses and exports no ERFA name"
fi
exit "$failed"
