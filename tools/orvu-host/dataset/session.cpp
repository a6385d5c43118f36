#include "dataset/session.h"

#include <iostream>

#include "dataset/check.h"
#include "diagnostics.h"
#include "host/host_core.h"
#include "host/orbit_math.h"
#include "dataset/model_checks.h"
#include "dataset/reader_refusals.h"
#include "plugin_scope.h"
#include "support_file.h"
#include "output/text.h"
#include "core/native_file.h"
#include "core/terminal_text.h"

bool ResolveDatasetPath(const std::string& argument, std::string* path, std::string* error) {
    if (!argument.empty()) {
        *path = argument;
        return true;
    }
    *path = SampleDatasetPath();
    if (path->empty()) {
        *error = "no dataset given and no bundled sample found";
        return false;
    }
    return true;
}

bool WidePathForCommand(HostOptions& options, const std::string& argument, std::string* utf8,
                        std::u16string* wide) {
    std::string error;
    if (!ResolveDatasetPath(argument, utf8, &error)) {
        FailCommand(options, error);
        return false;
    }
    if (!Utf8ToWide(*utf8, wide)) {
        FailCommand(options, "path is not valid UTF-8: " + *utf8);
        return false;
    }
    return true;
}

bool OpenDatasetSession(const OrvuPlugin& plugin, const std::string& path,
                        DatasetSession* session, std::string* error) {
    if (!Utf8ToWide(path, &session->volumePath)) {
        *error = "dataset path is not valid UTF-8: " + path;
        return false;
    }
    session->supportPath = SupportFileOf(plugin, session->volumePath);
    session->names = OrvuFileNames{};
    session->names.datasetPath = &session->volumePath[0];
    session->names.supportPath = &session->supportPath[0];
    session->record = OrvuDataset{};
    session->record.files = &session->names;
    return true;
}

SensorMetaData* ExtractMetadata(const OrvuPlugin& plugin, const DatasetSession& session,
                                HostError** report) {
    return plugin.extractSensorMetaData(&session.record, nullptr, report);
}

bool PrepareDataset(HostOptions& options, const OrvuPlugin& plugin, const std::string& argument,
                    std::string* path, DatasetSession* session) {
    std::string error;
    if (!ResolveDatasetPath(argument, path, &error)) {
        FailCommand(options, error);
        return false;
    }
    Diagnostic diagnostic;
    if (!AcceptedVolume(plugin, *path, &diagnostic)) {
        ReportDiagnostic(options, diagnostic, kExitNegative);
        return false;
    }
    if (!OpenDatasetSession(plugin, *path, session, &error)) {
        FailCommand(options, error);
        return false;
    }
    return true;
}

SensorMetaData* MetadataForCommand(HostOptions& options, const OrvuPlugin& plugin,
                                   const std::string& argument, DatasetSession* session,
                                   std::string* pathOut) {
    std::string path;
    if (!PrepareDataset(options, plugin, argument, &path, session)) return nullptr;
    if (pathOut != nullptr) *pathOut = path;
    HostError* report = nullptr;
    SensorMetaData* metadata = ExtractMetadata(plugin, *session, &report);
    if (report == nullptr && metadata != nullptr) return metadata;
    plugin.freeSensorMetaData(metadata);
    Diagnostic diagnostic = ReaderDiagnostic(
        path, metadata == nullptr ? "the plug-in returned no metadata record for " + path
                                  : "the metadata of " + path + " could not be read");
    diagnostic.chain = TakeChain(&report);
    ReportDiagnostic(options, diagnostic, kExitNegative);
    return nullptr;
}

GenericPushbroomParams* ParamsForCommand(HostOptions& options, const OrvuPlugin& plugin,
                                         const std::string& path, const SensorMetaData* metadata) {
    HostError* report = nullptr;
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params =
        plugin.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    std::string headline;
    if (params == nullptr) {
        headline = "the plug-in returned no parameter record for " + path;
    } else if (report != nullptr) {
        headline = "the model of " + path + " could not be built";
    } else {
        const std::vector<std::string> problems = ModelProblems(*params);
        std::u16string wide;
        const std::string refusal = Utf8ToWide(path, &wide) ? RefusalOfLastRead(wide) : std::string();
        if (problems.empty() && refusal.empty()) {
            const std::string coverage = TrackCoverage(*params);
            if (!coverage.empty()) std::cerr << "orvu-host: warning: " << TerminalSafe(path) << ": " << coverage << '\n';
            return params;
        }
        // A refusal's reason is the reader's first, which the diagnostic adds.
        headline = "unusable model of " + path + (problems.empty() ? "" : ": " + JoinProblems(problems));
    }
    if (params != nullptr) ReleaseGenericParams(params);
    Diagnostic diagnostic = ReaderDiagnostic(path, headline);
    diagnostic.chain = TakeChain(&report);
    ReportDiagnostic(options, diagnostic, kExitNegative);
    return nullptr;
}
