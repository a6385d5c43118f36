#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over every translation
# unit of src/, platform/, bridges/, gdal/, tools/ and cmake/ in a build's compile_commands.json,
# one clang-tidy per file, in parallel. Fails on any finding: the config
# makes every warning an error, and the output is searched as well, so a
# finding cannot pass because a tool version reports it differently.
# tests/, fuzz/ and bench/ are not checked: they compare doubles by their
# bytes on purpose, which bugprone-suspicious-memory-comparison flags, and
# their 170 files, heavy with GoogleTest, would about double the step.
# Usage: scripts/clang-tidy.sh [BUILD_DIR [JOBS]]   (default: build, nproc)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
build=${1:-build}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}

if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 2
fi
for tool in clang-tidy run-clang-tidy; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "clang-tidy: $tool is not installed (scripts/setup-deps.sh clang-tidy)" >&2
    exit 2
  fi
done

# The file arguments are regular expressions over the database's absolute
# paths; the build folder's generated sources stay out. No file at all
# would be a pass that checked nothing, so it fails.
root=$(pwd -P)
files=$(grep -oE "\"file\": \"$root/(src|platform|bridges|gdal|tools|cmake)/[^\"]*" "$build/compile_commands.json" |
  sort -u | wc -l)
if [ "$files" -eq 0 ]; then
  echo "clang-tidy: $build/compile_commands.json names no file under $root/src, platform, tools or cmake" >&2
  exit 2
fi

log=$(mktemp)
trap 'rm -f "$log" "$log.clean"' EXIT
run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/(src|platform|bridges|gdal|tools|cmake)/" >"$log" 2>&1
status=$?
# Colour codes and the per-file command lines are noise here.
sed -r 's/\x1b\[[0-9;]*m//g' "$log" | grep -v '^clang-tidy[-0-9]* ' |
  grep -v '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' |
  grep -v '^Suppressed [0-9]* warnings' |
  grep -v '^Use -header-filter=' >"$log.clean"
findings=$(grep -cE '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log.clean")
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  cat "$log.clean"
  echo "clang-tidy: $findings finding(s) in $files files (exit status $status)" >&2
  exit 1
fi
echo "clang-tidy: no findings in $files files"
