#!/usr/bin/env bash
# Shows that scripts/check-exports.sh accepts the built platform library
# against its checked-in list and refuses a list that has lost a name (the
# library then exports an extra one) or gained one (the library then lacks
# it), naming the name each time.
# Usage: tests/system/layers/exports_check_test.sh CHECKOUT linux|windows LIBRARY LIST
set -uo pipefail

checkout=$1
kind=$2
library=$3
list=$4
check=$checkout/scripts/check-exports.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$check" "$kind" "$library" "$list"; then
  echo "FAIL: $library does not export exactly the names of $list" >&2
  exit 1
fi

failed=0
# expect_refusal LIST WORD NAME: the check of LIST must fail and report
# NAME after WORD ("missing:" or "extra:").
expect_refusal() {
  local output
  if output=$("$check" "$kind" "$library" "$1" 2>&1); then
    echo "FAIL: a list with $3 $2 passed" >&2
    failed=1
  elif ! grep -qF -- "$2 $3" <<<"$output" && ! grep -qF -- "$2   $3" <<<"$output"; then
    echo "FAIL: the refusal did not name $3 as $2:" >&2
    echo "$output" >&2
    failed=1
  else
    echo "ok: $2 $3 is reported"
  fi
}

names=$(grep -v -e '^[[:space:]]*$' -e '^#' "$list")
dropped=$(sed -n 1p <<<"$names")
grep -vxF -- "$dropped" "$list" >"$scratch/short.exports"
expect_refusal "$scratch/short.exports" "extra:" "$dropped"

cp "$list" "$scratch/long.exports"
echo "PlatformNameNobodyExports(int)" >>"$scratch/long.exports"
expect_refusal "$scratch/long.exports" "missing:" "PlatformNameNobodyExports(int)"

# The libstdc++ copies stay hidden: none of the listed names is one.
if grep -E '^(std::|void std::|__gnu_cxx::|typeinfo (name )?for std::|vtable for std::)' <<<"$names"; then
  echo "FAIL: $list lists libstdc++ template copies" >&2
  failed=1
fi
exit $failed
