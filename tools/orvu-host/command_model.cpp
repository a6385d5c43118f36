// orvu-host model: the generic pushbroom parameters the plug-in builds.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "commands.h"
#include "dataset_session.h"
#include "host/orbit_math.h"
#include "metadata_json.h"
#include "plugin_scope.h"
#include "text_output.h"

namespace {

void PrintParams(const HostOptions& options, GenericPushbroomParams* params) {
    // The samples are bounded (ORVU_MAX_ORBIT_SAMPLES), so the parameters
    // are one small tree; it goes out through the same sink as the rest.
    auto sink = MakeSink(std::cout, options.json);
    sink->BeginObject();
    sink->Member("params", GenericParamsJson(params));
    sink->EndObject();
    sink->Finish();
}

void RunModel(HostOptions& options, const std::string& argument) {
    PluginScope scope(options);
    DatasetSession session;
    if (!scope.loaded()) return;
    SensorMetaData* metadata = MetadataForCommand(options, scope.plugin(), argument, &session);
    if (metadata == nullptr) return;
    HostError* report = nullptr;
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params = scope.plugin().extractGenericParams(
        metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    ShowAndDisposeReport(&report);
    scope.plugin().freeSensorMetaData(metadata);
    if (params == nullptr) return FailCommand(options, "the plug-in returned no parameter record");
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
