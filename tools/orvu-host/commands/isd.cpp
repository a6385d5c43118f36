// orvu-host isd: the scene's CSM linescan ISD, for usgscsm and the stereo
// tools built on it. Written to -o FILE, else printed.
#include <iostream>
#include <memory>
#include <sstream>

#include "bridges/heights.h"
#include "bridges/output.h"
#include "bridges/scene.h"
#include "command_line.h"
#include "commands.h"
#include "dataset/files.h"
#include "dataset/session.h"
#include "bridges/isd/build.h"
#include "plugin_scope.h"
#include "output/printer.h"
#include "output/text.h"

namespace {

struct IsdRequest {
    std::string dataset;
    std::string output;
    CLI::Option* outputOption = nullptr;
    std::string heights;
    bool overwrite = false;
    int32_t band = 0;
};

void RunIsd(HostOptions& options, const IsdRequest& request) {
    HeightRange heights;
    std::string reason;
    if (!OutputNamed(options, request.outputOption, request.output)) return;
    if (!ParseHeightRange(request.heights, &heights, &reason)) return FailCommand(options, reason);
    const std::string target = request.output.empty() ? "-" : request.output;
    PluginScope scope(options);
    std::string path;
    std::u16string wide;
    if (!scope.loaded() || !WidePathForCommand(options, request.dataset, &path, &wide)) return;
    BridgeScene scene;
    scene.band = request.band;
    if (!LoadBridgeScene(scope.plugin(), path, &scene, &reason))
        return RefuseBridge(options, "no ISD", reason);
    const BridgeOutputs outputs{request.overwrite, CommandInputs(scene.volumePath, options.pluginPath)};
    if (!CheckBridgeTarget(outputs, target, &reason)) return FailCommand(options, reason);
    nlohmann::ordered_json built;
    if (!BuildIsd(scene, heights, &built, &reason)) return RefuseBridge(options, "no ISD", reason);
    // The generator first, where the safe writer looks for it; readers of
    // the ISD pass over a member they do not know.
    nlohmann::ordered_json isd{{"generator", std::string("orvu-host ") + ORVU_VERSION}};
    isd.update(built);
    std::ostringstream text;
    PrintJson(text, isd);
    if (!WriteBridgeFile(outputs, target, text.str(), &reason)) return FailCommand(options, reason);
    PrintWritten(options, {target});
}

}  // namespace

void AddIsdCommand(CLI::App& app, HostOptions& options) {
    auto request = std::make_shared<IsdRequest>();
    auto* command = AddSubcommand(app, "isd", "Write the CSM linescan ISD of DATASET");
    AddOption(command, "DATASET", request->dataset, "Volume file (default: the bundled sample)");
    request->outputOption = AddOutputOption(command, &request->output, "ISD file (default: standard output)");
    AddFlag(command, "--overwrite", request->overwrite, "Replace a file orvu-host did not write, a link, device or pipe named by -o");
    AddOption(command, "--heights", request->heights,
              "LOW,HIGH reference heights above GRS80, metres (default -500,9000)");
    CheckRange(AddOption(command, "--band", request->band,
                         "AVNIR-2 band N's own model: its offset from the scene's model folded into the "
                         "detector's position"),
               1, 4);
    OnCommand(command, [&options, request]() { RunIsd(options, *request); });
}
