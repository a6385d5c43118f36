// orvu-host model: the generic pushbroom parameters the plug-in builds.
#include <iostream>
#include <memory>

#include "command_line.h"
#include "commands.h"
#include "dataset/session.h"
#include "host/orbit_math.h"
#include "bridges/metadata/iso_time.h"
#include "output/metadata_json.h"
#include "output/tree_sink.h"
#include "plugin_scope.h"
#include "output/text.h"

namespace {

// The record's members as they are, and the sweep start once more as one
// ISO 8601 text (dateText and startSecondsOfDay together).
void PrintParams(const HostOptions& options, GenericPushbroomParams* params) {
    // The samples are bounded (ORVU_MAX_ORBIT_SAMPLES), so the parameters
    // are one small tree; it goes out through the same sink as the rest.
    const std::string start = IsoUtcFromDayText(Utf8(params->dateText), params->startSecondsOfDay);
    auto sink = MakeSink(std::cout, options.json);
    sink->BeginObject();
    sink->Member("params", GenericParamsJson(params));
    sink->Member("sweepStartUtc", start.empty() ? nlohmann::ordered_json(nullptr)
                                                : nlohmann::ordered_json(start));
    sink->EndObject();
    sink->Finish();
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
    auto* model = AddSubcommand(app, "model", "Print the generic pushbroom parameters of DATASET");
    AddOption(model, "DATASET", *dataset, "Volume file (default: the bundled sample)");
    OnCommand(model, [&options, dataset]() { RunModel(options, *dataset); });
}
