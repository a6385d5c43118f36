#!/usr/bin/env bash
# Every performance figure of docs/performance.md, measured afresh, ending in
# the table that page holds. Each figure is a ratio within one run, so the
# noise of a shared machine mostly cancels; targets are reported, never used
# as a pass/fail gate. AVNIR-2's budget here holds one call more than the
# CTest budget: the heap's growth (a brk) falls inside this program's pass.
#
#   scripts/bench.sh [BUILD_DIR]      (default build-perf)
#   REPETITIONS=5 scripts/bench.sh    (benchmark repetitions; the fastest counts)
#   ORVU_PAIRED_ROUNDS=1000           (rounds of each interleaved ratio)
#   ORVU_BENCH_NO_BUILD=1             (measure the binaries already in BUILD_DIR)
#   ORVU_HOST=path/orvu-host          (another build's host; it still loads
#                                      BUILD_DIR's module and platform)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-perf}"
repetitions="${REPETITIONS:-5}"
work="$(mktemp -d /tmp/orvu-bench-sh-XXXXXX)"
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s\n' "$*" >&2; }

if [ -z "${ORVU_BENCH_NO_BUILD:-}" ]; then
    step "build ($build)"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVU_BUILD_FUZZ=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target orvu orvu-host orvu-synth \
        bench_end_to_end bench_generic_params bench_ground_to_image count_generic_params \
        bench_batch_check bench_host_startup orvu-sample bench_rpc_fit gdal_ORVU >/dev/null
fi
bin="$build/bin"

step "end to end, image size, bytes read, crowded directory (bench_end_to_end)"
"$bin/bench_end_to_end" --benchmark_repetitions="$repetitions" --benchmark_color=false | tee "$work/e2e.txt" >&2

step "instructions of one host pass per scene (callgrind)"
for scene in prism_full prism_one_line; do
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.$scene" \
        --toggle-collect='*MeasuredPass*' "$bin/bench_end_to_end" --once "$scene" >/dev/null 2>&1
    callgrind_annotate "$work/cg.$scene" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}' \
        >"$work/ir.$scene"
    echo "$scene: $(cat "$work/ir.$scene") instructions" >&2
done

step "system-call trace of one host pass per scene"
strace -f -s 256 -o "$work/trace.txt" "$bin/bench_end_to_end" --trace-once 2>/dev/null
trace_ok=yes
python3 "$root/bench/check_trace.py" "$work/trace.txt" --budget prism=35 --budget avnir2=36 |
    tee "$work/trace-check.txt" >&2 || trace_ok=no

step "GroundToImage, one core and threads (bench_ground_to_image)"
"$bin/bench_ground_to_image" --benchmark_repetitions="$repetitions" --benchmark_color=false \
    --benchmark_report_aggregates_only=true | tee "$work/g2i.txt" >&2

step "RPC fit of a full PRISM scene, one core (bench_rpc_fit)"
"$bin/bench_rpc_fit" --benchmark_repetitions="$repetitions" --benchmark_color=false \
    --benchmark_report_aggregates_only=true | tee "$work/rpc.txt" >&2

step "the GDAL driver against gdalinfo of the VRT and cat of the image files (gdal_speed.py)"
python3 "$root/bench/gdal_speed.py" "$bin" "$build/gdalplugins" "$work/gdal" --rounds 5 | tee "$work/gdal.txt" >&2

step "generic parameters, literal against shared (bench_generic_params)"
"$bin/bench_generic_params" --benchmark_color=false | tee "$work/gp.txt" >&2

step "generic parameters, instruction counts (callgrind, count_generic_params)"
"$bin/count_generic_params" --paired "${ORVU_PAIRED_ROUNDS:-1000}" | tee "$work/gp-paired.txt" >&2
for form in Literal Shared; do
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.$form" \
        --toggle-collect="Run${form}Assemblies" "$bin/count_generic_params" >/dev/null 2>&1
    callgrind_annotate "$work/cg.$form" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}' \
        >"$work/ir.$form"
done

step "orvu-host as a whole process against cat of the same files (bench_host_startup)"
"$bin/bench_host_startup" 300 | tee "$work/startup.txt" >&2

step "check -r: cost a dataset, workers, peak memory (bench_batch_check)"
REPETITIONS="$repetitions" "$bin/bench_batch_check" 2>/dev/null | tee "$work/batch.txt" >&2

step "peak memory of orvu-host model (/usr/bin/time -v)"
"$bin/orvu-synth" --sensor prism --out "$work/full" >/dev/null
cp -r "$work/full" "$work/one"
for img in "$work"/one/IMG-*; do
    # Keep the descriptor and the first image record only.
    python3 - "$img" <<'EOF'
import os, struct, sys
path = sys.argv[1]
with open(path, "rb") as f:
    d = struct.unpack(">I", f.read(12)[8:12])[0]
    f.seek(d)
    r = struct.unpack(">I", f.read(12)[8:12])[0]
os.truncate(path, d + r)
EOF
done
host="${ORVU_HOST:-$bin/orvu-host}"
peak() {
    LD_LIBRARY_PATH="$bin" /usr/bin/time -v "$host" --plugin "$bin/liborvu.so" model "$1"/VOL-* 2>&1 >/dev/null |
        awk -F': ' '/Maximum resident set size/ {print $2}'
}
peak_full=$(peak "$work/full")
peak_one=$(peak "$work/one")
echo "max RSS full=${peak_full} kB one-line=${peak_one} kB" >&2

value() { sed 's/\x1b\[[0-9;]*m//g' "$2" | awk -v key="$1" 'index($0, key) == 1 {print $NF}'; }
bytes_ratio() { awk -v s="$1" '$1 == "bytes" && $2 == s {split($5, r, "="); print r[2]}' "$work/e2e.txt"; }

e2e_full=$(value "paired end_to_end/prism_full " "$work/e2e.txt")
e2e_one=$(value "paired end_to_end/prism_one_line " "$work/e2e.txt")
e2e_avnir=$(value "paired end_to_end/avnir2 " "$work/e2e.txt")
replay_full=$(value "paired replay/prism_full " "$work/e2e.txt")
replay_avnir=$(value "paired replay/avnir2 " "$work/e2e.txt")
calls() { awk -v s="$1" '$1 == "calls" && $2 == s && $3 == "pass:" {print $4}' "$work/trace-check.txt"; }
calls_prism=$(calls prism_full)
calls_avnir=$(calls avnir2)
ir_pass=$(cat "$work/ir.prism_full")
g2i=$(awk '/BM_GroundToImage.*_median/ {for (i = 1; i <= NF; i++) if ($i ~ /items_per_second=/) {sub("items_per_second=", "", $i); print $i; exit}}' "$work/g2i.txt")
size=$(value "paired image_size module prism_full/prism_one_line " "$work/e2e.txt")
crowded=$(value "paired crowded_directory " "$work/e2e.txt")
bm_e2e_full=$(value "ratio end_to_end/prism_full " "$work/e2e.txt")
bm_size=$(value "ratio image_size module prism_full/prism_one_line " "$work/e2e.txt")
bm_crowded=$(value "ratio crowded_directory " "$work/e2e.txt")
size_writer=$(value "ratio image_size module prism_full/prism_lines_1 " "$work/e2e.txt")
bytes_full=$(bytes_ratio prism_full)
bytes_avnir=$(bytes_ratio avnir2)
gp_time=$(value "paired assembly literal/shared" "$work/gp-paired.txt")
gp_bm=$(value "BM_Assembly: literal / shared" "$work/gp.txt")
gp_interp=$(value "BM_Interpolation: literal / shared" "$work/gp.txt")
ir_literal=$(cat "$work/ir.Literal")
ir_shared=$(cat "$work/ir.Shared")
gp_ir=$(awk -v a="$ir_literal" -v b="$ir_shared" 'BEGIN {printf "%.2f", a / b}')
size_ir=$(awk -v a="$(cat "$work/ir.prism_full")" -v b="$(cat "$work/ir.prism_one_line")" \
    'BEGIN {printf "%.4f", a / b}')
startup() { awk -v key="$1" 'index($0, key) == 1 {print $(NF - 1)}' "$work/startup.txt"; }
startup_metadata=$(startup "metadata ")
startup_version=$(startup "--version ")
batch_eff() { awk -v j="$1" '$3 == "--jobs" && $4 == j":" {for (i = 1; i <= NF; i++) if ($i == "efficiency") print $(i + 1)}' "$work/batch.txt"; }
batch_eff8=$(batch_eff 8)
batch_apart=$(awk '/processes of --jobs 1/ {for (i = 1; i <= NF; i++) if ($i == "efficiency") {sub(";", "", $(i + 1)); print $(i + 1)}}' "$work/batch.txt")
batch_share=$(awk '/processes of --jobs 1/ {for (i = 1; i <= NF; i++) if ($i == "reaches") print $(i + 1)}' "$work/batch.txt")
rpc_fit=$(awk '/BM_RpcFitFullPrism.*_median/ {print $2}' "$work/rpc.txt")
gdal_ratio() { awk -v k="$1" '$1 == "ratio" && $2 == k {print $3}' "$work/gdal.txt"; }
gdalinfo_ratio=$(gdal_ratio gdalinfo_volume_vs_vrt)
translate_ratio=$(gdal_ratio translate_vs_cat)
translate_cache_ratio=$(gdal_ratio translate_cache64_vs_cat)
writer_ratio=$(gdal_ratio writer_vs_cat)
writer_cache_ratio=$(gdal_ratio writer_cache64_vs_cat)
mem_delta=$(awk -v a="$peak_full" -v b="$peak_one" 'BEGIN {printf "%.2f", (a - b) / 1024}')

met() { awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {
    ok = (op == "<=") ? (v <= t) : (op == ">=") ? (v >= t) : (v >= 1 - t && v <= 1 + t);
    print (v == "" ? "?" : (ok ? "yes" : "no")) }'; }

cat <<EOF

| Figure | Measured | Target | Met |
|---|---|---|---|
| System calls of one pass, PRISM (strace) | ${calls_prism} | <= 35 | $(met "$calls_prism" "<=" 35) |
| System calls of one pass, AVNIR-2 (strace) | ${calls_avnir} | <= 36 | $(met "$calls_avnir" "<=" 36) |
| Instructions of one PRISM pass (callgrind) | ${ir_pass} | <= 1000000 | $(met "$ir_pass" "<=" 1000000) |
| Pass / paired replay of its unavoidable calls, PRISM | ${replay_full} | <= 3 | $(met "$replay_full" "<=" 3) |
| Pass / paired replay of its unavoidable calls, AVNIR-2 | ${replay_avnir} | <= 3 | $(met "$replay_avnir" "<=" 3) |
| GroundToImage calls/s, one core (median) | ${g2i} | >= 3.5M | $(met "${g2i%M/s}" ">=" 3.5) |
| (reference) end to end / one read of the metadata, PRISM full size (paired) | ${e2e_full} | - | - |
| (reference) end to end / one read of the metadata, PRISM one-line images (paired) | ${e2e_one} | - | - |
| (reference) end to end / one read of the metadata, AVNIR-2 (paired) | ${e2e_avnir} | - | - |
| Full-size scene / same scene with one-line image files (paired) | ${size} | 1 +- 0.05 | $(met "$size" "~" 0.05) |
| (reference) the three above from benchmarks run one after the other | ${bm_e2e_full}, ${bm_size}, ${bm_crowded} | - | - |
| Full-size scene / one-line image files, instructions (callgrind) | ${size_ir} | 1 +- 0.05 | $(met "$size_ir" "~" 0.05) |
| (reference) full-size / writer's --lines 1 scene, whose attitude record is shorter | ${size_writer} | - | - |
| Bytes read by the process / metadata bytes, PRISM | ${bytes_full} | <= 1.1 | $(met "$bytes_full" "<=" 1.1) |
| Bytes read by the process / metadata bytes, AVNIR-2 | ${bytes_avnir} | <= 1.1 | $(met "$bytes_avnir" "<=" 1.1) |
| No pixel read, no byte read twice within an export (strace) | $( [ "$trace_ok" = yes ] && echo clean || echo "see trace" ) | clean | ${trace_ok} |
| orvuIsFileValid beside 10,000 files / one bare scan (paired) | ${crowded} | <= 2 | $(met "$crowded" "<=" 2) |
| (reference) the same from bench_generic_params, run one after the other | ${gp_bm} | - | - |
| Generic parameters, literal / shared, time (paired) | ${gp_time} | >= 3 | $(met "$gp_time" ">=" 3) |
| Generic parameters, literal / shared, instructions (callgrind) | ${gp_ir} | >= 3 | $(met "$gp_ir" ">=" 3) |
| (reference) window interpolation alone, literal / shared, time | ${gp_interp} | - | - |
| Peak memory of orvu-host model, full size - one-line (MB) | ${mem_delta} | <= 2 | $(met "$mem_delta" "<=" 2) |
| (reference) orvu-host metadata / cat of the metadata files, whole processes (median of paired rounds) | ${startup_metadata} | - | - |
| (reference) orvu-host --version / cat, the same rounds | ${startup_version} | - | - |
| RPC fit of a full PRISM scene, one core, ms (median) | ${rpc_fit} | <= 20 | $(met "$rpc_fit" "<=" 20) |
| gdalinfo VOL / gdalinfo of the VRT orvu-host rpc writes, whole processes (median of paired rounds) | ${gdalinfo_ratio} | <= 2 | $(met "$gdalinfo_ratio" "<=" 2) |
| gdal_translate of a full PRISM --pixels scene to GeoTIFF / cat of its image files (median of paired rounds) | ${translate_ratio} | <= 1.5 | $(met "$translate_ratio" "<=" 1.5) |
| (reference) the same gdal_translate with --config GDAL_CACHEMAX 64 / cat, the same rounds | ${translate_cache_ratio} | - | - |
| (reference) GDAL's GeoTIFF writer alone, from a MEM copy in one process / cat, the same rounds | ${writer_ratio} | - | - |
| (reference) the writer alone with a 64 MB block cache / cat, the same rounds | ${writer_cache_ratio} | - | - |
| (reference) check -r, parallel efficiency on 8 workers | ${batch_eff8} | - | - |
| (reference) 8 processes of one worker on eighths of the tree, efficiency; --jobs 8 as a share of them | ${batch_apart}; ${batch_share} | - | - |
EOF
