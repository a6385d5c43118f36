// The RPC fit of a full PRISM scene (16000 x 19584 pixels) through the
// bridges library, on one core: the fit grid's model evaluations, the
// reweighted solves and the check grid, as orvu-host rpc and the GDAL
// driver run them. The scene is written by orvu-synth at start-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvu/bridges.h"

namespace {

OrvuBridgeScene* FullPrismScene() {
    static OrvuBridgeScene* scene = [] {
        char folder[] = "/tmp/orvu-bench-rpc-XXXXXX";
        if (mkdtemp(folder) == nullptr) std::abort();
        const std::string command = std::string(ORVU_SYNTH_PATH) + " --sensor prism --out " + folder + " >/dev/null";
        if (std::system(command.c_str()) != 0) std::abort();
        std::string volume;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("VOL-", 0) == 0) volume = entry.path().string();
        char* reason = nullptr;
        OrvuBridgeScene* opened = orvuBridgeSceneOpen(nullptr, volume.c_str(), &reason);
        if (opened == nullptr) {
            std::fprintf(stderr, "bench_rpc_fit: %s\n", reason != nullptr ? reason : "no scene");
            std::abort();
        }
        std::filesystem::remove_all(folder);
        return opened;
    }();
    return scene;
}

void BM_RpcFitFullPrism(benchmark::State& state) {
    OrvuBridgeScene* scene = FullPrismScene();
    OrvuRpc rpc;
    OrvuRpcFigures figures;
    for (auto _ : state) {
        char* reason = nullptr;
        if (orvuBridgeFitRpc(scene, ORVU_BRIDGE_MIN_HEIGHT, ORVU_BRIDGE_MAX_HEIGHT, &rpc, &figures, &reason) !=
            ORVU_RPC_OK) {
            state.SkipWithError(reason != nullptr ? reason : "no fit");
            orvuBridgeFree(reason);
            break;
        }
        benchmark::DoNotOptimize(rpc);
    }
    state.counters["maxResidualPx"] = figures.maxResidual;
}
BENCHMARK(BM_RpcFitFullPrism)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
