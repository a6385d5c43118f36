// orvu-host isd: the scene's CSM linescan ISD, for usgscsm and the stereo
// tools built on it. Written to -o FILE, else printed.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <sstream>

#include "bridges/heights.h"
#include "bridges/output.h"
#include "bridges/scene.h"
#include "commands.h"
#include "dataset/files.h"
#include "dataset/session.h"
#include "bridges/isd/build.h"
#include "plugin_scope.h"
#include "output/text.h"

namespace {

struct IsdRequest {
    std::string dataset;
    std::string output;
    std::string heights;
    bool overwrite = false;
    int32_t band = 0;
};

void RunIsd(HostOptions& options, const IsdRequest& request) {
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
        return RefuseBridge(options, "no ISD", reason);
    const BridgeOutputs outputs{request.overwrite, CommandInputs(scene.volumePath, options.pluginPath)};
    if (!request.output.empty() && !CheckBridgeTarget(outputs, request.output, &reason))
        return FailCommand(options, reason);
    nlohmann::ordered_json isd;
    if (!BuildIsd(scene, heights, &isd, &reason)) return RefuseBridge(options, "no ISD", reason);
    if (request.output.empty()) {
        PrintJson(std::cout, isd);
        return;
    }
    std::ostringstream text;
    PrintJson(text, isd);
    if (!WriteBridgeFile(outputs, request.output, text.str(), &reason)) return FailCommand(options, reason);
    if (request.output != "-") std::cout << "wrote " << request.output << '\n';
}

}  // namespace

void AddIsdCommand(CLI::App& app, HostOptions& options) {
    auto request = std::make_shared<IsdRequest>();
    auto* command = app.add_subcommand("isd", "Write the CSM linescan ISD of DATASET");
    command->add_option("DATASET", request->dataset, "Volume file (default: the bundled sample)");
    command->add_option("-o,--output", request->output, "ISD file, - for standard output (the default)");
    command->add_flag("--overwrite", request->overwrite, "Replace a link, device or pipe named by -o");
    command->add_option("--heights", request->heights,
                        "LOW,HIGH reference heights above GRS80, metres (default -500,9000)");
    command->add_option("--band", request->band,
                        "AVNIR-2 band N's own model: its offset from the scene's model folded into the "
                        "detector's position")
        ->check(CLI::Range(1, 4));
    command->callback([&options, request]() { RunIsd(options, *request); });
}
