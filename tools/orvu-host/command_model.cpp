// orvu-host model: the generic pushbroom parameters the plug-in builds.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "commands.h"
#include "dataset_session.h"
#include "host/orbit_math.h"
#include "iso_time.h"
#include "metadata_json.h"
#include "plugin_scope.h"
#include "text_output.h"

namespace {

// The record's members as they are, and the sweep start once more as one
// ISO 8601 text (dateText and startSecondsOfDay together).
void PrintParams(const HostOptions& options, GenericPushbroomParams* params) {
    const std::string start = IsoUtcFromDayText(Utf8(params->dateText), params->startSecondsOfDay);
    PrintTree(std::cout,
              nlohmann::ordered_json{{"params", GenericParamsJson(params)},
                                     {"sweepStartUtc", start.empty() ? nlohmann::ordered_json(nullptr)
                                                                     : nlohmann::ordered_json(start)}},
              options.json);
}

void RunModel(HostOptions& options, const std::string& argument) {
    PluginScope scope(options);
    DatasetSession session;
    if (!scope.loaded()) return;
    std::string path;
    SensorMetaData* metadata =
        MetadataForCommand(options, scope.plugin(), argument, &session, &path);
    if (metadata == nullptr) return;
    GenericPushbroomParams* params = ParamsForCommand(options, scope.plugin(), path, metadata);
    scope.plugin().freeSensorMetaData(metadata);
    if (params == nullptr) return;
    PrintParams(options, params);
    ReleaseGenericParams(params);
    options.exitCode = kExitOk;
}

}  // namespace

void AddModelCommand(CLI::App& app, HostOptions& options) {
    auto dataset = std::make_shared<std::string>();
    auto* model = app.add_subcommand("model", "Print the generic pushbroom parameters of DATASET");
    model->add_option("DATASET", *dataset, "Volume file (default: the bundled sample)");
    model->callback([&options, dataset]() { RunModel(options, *dataset); });
}
