// orvu-host rpc: RPC00B coefficients fitted to the scene's model, written as
// GDAL reads them: a VRT over the raw image records carrying them in its
// RPC metadata domain, and an _RPC.TXT beside it.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>

#include "bridges/heights.h"
#include "bridges/output.h"
#include "bridges/scene.h"
#include "commands.h"
#include "dataset/files.h"
#include "dataset/session.h"
#include "output/json_numbers.h"
#include "plugin_scope.h"
#include "bridges/rpc/errors.h"
#include "bridges/rpc/scene_fit.h"
#include "output/text.h"
#include "bridges/vrt/write.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

struct RpcRequest {
    std::string dataset;
    std::string output;
    std::string heights;
    bool overwrite = false;
    int32_t band = 0;
};

Json FiguresJson(const RpcFigures& f, const HeightRange& heights) {
    return Json{{"fitPoints", f.fitPoints},
                {"checkPoints", f.checkPoints},
                {"heights", Json::array({JsonDouble(heights.low), JsonDouble(heights.high)})},
                {"maxResidualPixels", JsonDouble(f.maxResidual)},
                {"rmsResidualPixels", JsonDouble(f.rmsResidual)},
                {"maxLinePixels", JsonDouble(f.maxLine)},
                {"maxSamplePixels", JsonDouble(f.maxSample)},
                {"condition", JsonDouble(f.condition)},
                {"residualBoundPixels", JsonDouble(kRpcMaxResidual)},
                {"conditionBound", JsonDouble(kRpcMaxCondition)}};
}

std::string DefaultOutput(const BridgeScene& scene) {
    const fs::path volume = fs::u8path(scene.volumePath);
    return (volume.parent_path() / fs::u8path(scene.sceneId + ".vrt")).u8string();
}

// GDAL looks for <name without extension>_RPC.TXT beside the raster.
std::string RpcTextPath(const std::string& vrt) {
    fs::path path = fs::u8path(vrt);
    path.replace_extension();
    path += "_RPC.TXT";
    return path.u8string();
}

bool CheckAll(const BridgeOutputs& outputs, const std::vector<VrtFile>& files, std::string* reason) {
    for (const VrtFile& file : files) {
        if (file.path == "-") {
            *reason = "rpc writes files beside each other: -o - is not possible";
            return false;
        }
        if (!CheckBridgeTarget(outputs, file.path, reason)) return false;
    }
    return true;
}

bool WriteAll(const BridgeOutputs& outputs, const std::vector<VrtFile>& files, Json* written,
              std::string* reason) {
    // Parts first, so the main VRT never names a file not yet there.
    for (size_t i = files.size(); i-- > 0;) {
        if (!WriteBridgeFile(outputs, files[i].path, files[i].text, reason)) return false;
        written->push_back(files[i].path);
    }
    return true;
}

void RunRpc(HostOptions& options, const RpcRequest& request) {
    HeightRange heights;
    std::string reason;
    if (!ParseHeightRange(request.heights, &heights, &reason)) return FailCommand(options, reason);
    PluginScope scope(options);
    if (!scope.loaded()) return;
    BridgeScene scene;
    scene.band = request.band;
    std::string volume;
    if (!ResolveDatasetPath(request.dataset, &volume, &reason) ||
        !LoadBridgeScene(scope.plugin(), volume, &scene, &reason))
        return RefuseBridge(options, "no RPC", reason);
    RpcModel rpc;
    RpcFigures figures;
    std::string verdict;
    if (!FitScene(scene.model, heights, &rpc, &figures, &verdict, &reason))
        return RefuseBridge(options, "no RPC", reason);
    SetRpcErrors(scene, figures, &rpc);
    Json tree{{"rpc", FiguresJson(figures, heights)}};
    VrtPlan plan;
    if (verdict.empty() && !PlanVrt(scene, &plan, &reason)) {
        PrintTree(std::cout, tree, options.json);
        return RefuseBridge(options, "no VRT", reason);
    }
    if (!verdict.empty()) {
        PrintTree(std::cout, tree, options.json);
        return RefuseBridge(options, "no RPC", verdict);
    }
    const std::string vrtPath = request.output.empty() ? DefaultOutput(scene) : request.output;
    std::vector<VrtFile> files = VrtFiles(plan, rpc, vrtPath);
    files.push_back({RpcTextPath(vrtPath), RpcText(rpc)});
    const BridgeOutputs outputs{request.overwrite, CommandInputs(scene.volumePath, options.pluginPath)};
    Json written = Json::array();
    if (!CheckAll(outputs, files, &reason) || !WriteAll(outputs, files, &written, &reason))
        return FailCommand(options, reason);
    tree["rpc"]["written"] = written;
    PrintTree(std::cout, tree, options.json);
}

}  // namespace

void AddRpcCommand(CLI::App& app, HostOptions& options) {
    auto request = std::make_shared<RpcRequest>();
    auto* command = app.add_subcommand(
        "rpc", "Fit RPCs to DATASET's model; write a VRT of its image files and an _RPC.TXT");
    command->add_option("DATASET", request->dataset, "Volume file (default: the bundled sample)");
    command->add_option("-o,--output", request->output, "VRT file (default: <scene ID>.vrt beside the volume)");
    command->add_option("--heights", request->heights,
                        "LOW,HIGH height range of the fit above GRS80, metres (default -500,9000)");
    command->add_flag("--overwrite", request->overwrite, "Replace links, devices or pipes among the outputs");
    command->add_option("--band", request->band,
                        "AVNIR-2 band N's own model: its offset from the scene's model folded into the "
                        "detector's position")
        ->check(CLI::Range(1, 4));
    command->callback([&options, request]() { RunRpc(options, *request); });
}
