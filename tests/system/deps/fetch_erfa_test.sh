#!/usr/bin/env bash
# scripts/fetch-erfa.sh takes nothing unchecked and asks the network only
# once: a tarball whose SHA-256 is not the pinned one is refused and left
# nowhere; with nothing cached and neither curl nor wget it fails with the
# reason; checked sources already in place are used without a download.
# Usage: fetch_erfa_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
fetch="$1/scripts/fetch-erfa.sh"
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# A tarball that is not the release: refused, and nothing is unpacked or kept.
printf 'not erfa' | gzip >"$work/forged.tar.gz"
if out=$("$fetch" "$work/forged" "$work/forged.tar.gz" 2>&1); then
  fail "a forged tarball was accepted"
fi
case $out in *"refused"*"SHA-256"*) ;; *) fail "no refusal naming the SHA-256: $out" ;; esac
if [ -n "$(ls -A "$work/forged" 2>/dev/null)" ]; then
  fail "the refused tarball left files: $(ls -A "$work/forged")"
fi

# No download tool and nothing cached: a clear failure, not an empty folder.
# A PATH of the few tools the script needs, without curl and wget.
tools="$work/tools"
mkdir -p "$tools"
for tool in bash cat cut mkdir rm mv cp sha256sum tar grep gzip dirname; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done
if out=$(PATH="$tools" "$fetch" "$work/offline" 2>&1); then
  fail "no download tool, yet the fetch succeeded"
fi
case $out in *"neither curl nor wget"*) ;; *) fail "no reason for the missing tool: $out" ;; esac

# Checked sources in place (the stamp is the pinned hash): used as they are,
# with no download tool at hand.
pinned=$(sed -n 's/^sha256=//p' "$fetch")
mkdir -p "$work/cached/erfa-2.0.0/src"
echo "/* stand-in */" >"$work/cached/erfa-2.0.0/src/erfa.h"
echo "$pinned" >"$work/cached/erfa-2.0.0.sha256"
if ! out=$(PATH="$tools" "$fetch" "$work/cached" 2>&1); then
  fail "checked sources in place were fetched again: $out"
fi
[ "$out" = "$work/cached/erfa-2.0.0/src" ] || fail "printed '$out', not the sources' folder"
# A stamp of another hash is not trusted.
echo "0000" >"$work/cached/erfa-2.0.0.sha256"
if PATH="$tools" "$fetch" "$work/cached" >/dev/null 2>&1; then
  fail "sources under a wrong stamp were trusted"
fi

[ "$failed" -eq 0 ] && echo "fetch-erfa: all cases passed"
exit "$failed"
