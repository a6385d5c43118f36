// orvu-host rpc: RPC00B coefficients fitted to the scene's model, written as
// GDAL reads them: a VRT over the raw image records carrying them in its
// RPC metadata domain, and an _RPC.TXT beside it.
#include <filesystem>
#include <iostream>
#include <memory>

#include "bridges/heights.h"
#include "bridges/output.h"
#include "bridges/scene.h"
#include "command_line.h"
#include "commands.h"
#include "dataset/files.h"
#include "dataset/session.h"
#include "output/json_numbers.h"
#include "plugin_scope.h"
#include "bridges/rpc/errors.h"
#include "bridges/rpc/scene_fit.h"
#include "output/printer.h"
#include "output/safe_file.h"
#include "output/text.h"
#include "bridges/vrt/write.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

struct RpcRequest {
    std::string dataset;
    std::string output;
    CLI::Option* outputOption = nullptr;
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

// <scene ID>.vrt beside the volume, or "" when the scene ID could steer the
// path (safe_file.h).
std::string DefaultOutput(const BridgeScene& scene) {
    if (!IsSafeFileStem(scene.sceneId)) return "";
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

// The fit's figures (and what was written) are the answer; -q keeps the
// text quiet, --json always answers.
void ShowFigures(const HostOptions& options, const Json& tree) {
    if (options.json || !options.quiet) PrintAnswer(options, tree);
}

// XML 1.0 holds no control character and only UTF-8: such a name is
// refused before anything is written, rather than a VRT no reader parses.
std::string XmlProblemOf(const std::string& vrtPath, const std::vector<VrtFile>& files) {
    std::string problem = XmlTextProblem(vrtPath);
    for (size_t i = 0; problem.empty() && i < files.size(); ++i) problem = XmlTextProblem(files[i].text);
    return problem;
}

// The set's files and texts, each opening with the generator mark so that a
// later run may replace what this one wrote (safe_file.h); false with a
// reason when no safe name can be made.
bool NameFiles(const BridgeScene& scene, const VrtPlan& plan, const RpcModel& rpc, const std::string& output,
               std::vector<VrtFile>* files, std::string* reason) {
    const std::string vrtPath = output.empty() ? DefaultOutput(scene) : output;
    if (vrtPath.empty()) {
        *reason = "the scene ID \"" + scene.sceneId + "\" cannot name a file; name the VRT with -o FILE";
        return false;
    }
    *files = VrtFiles(plan, rpc, vrtPath);
    const std::string problem = XmlProblemOf(vrtPath, *files);
    if (!problem.empty()) {
        *reason = "a VRT cannot hold " + problem + "; rename the files or name the VRT with -o FILE";
        return false;
    }
    for (VrtFile& file : *files) file.text = kXmlGeneratorMark + std::string(ORVU_VERSION) + " -->\n" + file.text;
    files->push_back({RpcTextPath(vrtPath), kTextGeneratorMark + std::string(ORVU_VERSION) + "\n" + RpcText(rpc)});
    return true;
}

// The set all or nothing (safe_file.h): the parts are renamed first, so the
// main VRT never names a file not yet there.
bool WriteAll(const BridgeOutputs& outputs, const std::vector<VrtFile>& files, Json* written,
              std::string* reason) {
    std::vector<OutputFile> set;
    for (size_t i = files.size(); i-- > 0;) {
        set.push_back({files[i].path, files[i].text});
    }
    if (!WriteOutputSet(set, OutputTarget{"", outputs.overwrite, outputs.inputs}, reason)) return false;
    for (const OutputFile& file : set) written->push_back(file.path);
    return true;
}

void RunRpc(HostOptions& options, const RpcRequest& request) {
    HeightRange heights;
    std::string reason;
    if (!OutputNamed(options, request.outputOption, request.output)) return;
    if (request.output == "-") return FailCommand(options, "rpc writes files beside each other: -o - is not possible");
    if (!ParseHeightRange(request.heights, &heights, &reason)) return FailCommand(options, reason);
    PluginScope scope(options);
    std::string path;
    std::u16string wide;
    if (!scope.loaded() || !WidePathForCommand(options, request.dataset, &path, &wide)) return;
    BridgeScene scene;
    scene.band = request.band;
    if (!LoadBridgeScene(scope.plugin(), path, &scene, &reason))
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
        ShowFigures(options, tree);
        return RefuseBridge(options, "no VRT", reason);
    }
    if (!verdict.empty()) {
        ShowFigures(options, tree);
        return RefuseBridge(options, "no RPC", verdict);
    }
    std::vector<VrtFile> files;
    if (!NameFiles(scene, plan, rpc, request.output, &files, &reason)) return FailCommand(options, reason);
    const BridgeOutputs outputs{request.overwrite, CommandInputs(scene.volumePath, options.pluginPath)};
    Json written = Json::array();
    if (!WriteAll(outputs, files, &written, &reason)) return FailCommand(options, reason);
    tree["rpc"]["written"] = written;
    ShowFigures(options, tree);
}

}  // namespace

void AddRpcCommand(CLI::App& app, HostOptions& options) {
    auto request = std::make_shared<RpcRequest>();
    auto* command = AddSubcommand(
        app, "rpc", "Fit RPCs to DATASET's model; write a VRT of its image files and an _RPC.TXT");
    AddOption(command, "DATASET", request->dataset, "Volume file (default: the bundled sample)");
    request->outputOption =
        AddOption(command, "-o,--output", request->output, "VRT file (default: <scene ID>.vrt beside the volume)");
    AddOption(command, "--heights", request->heights,
              "LOW,HIGH height range of the fit above GRS80, metres (default -500,9000)");
    AddFlag(command, "--overwrite", request->overwrite,
            "Replace outputs orvu-host did not write, links, devices or pipes");
    CheckRange(AddOption(command, "--band", request->band,
                         "AVNIR-2 band N's own model: its offset from the scene's model folded into the "
                         "detector's position"),
               1, 4);
    OnCommand(command, [&options, request]() { RunRpc(options, *request); });
}
