#include "dataset_session.h"

#include <iostream>

#include "host/host_core.h"
#include "plugin_scope.h"
#include "text_output.h"
#include "core/native_file.h"

namespace {

// Index of the SUP entry in the list orvuIdentifySupportFiles returns.
constexpr int32_t kSupportIndex = 3;

std::u16string SupportPathOf(const OrvuPlugin& plugin, const std::u16string& volume) {
    int32_t flag = 0;
    NameList* list = plugin.identifySupportFiles(volume.c_str(), nullptr, &flag);
    std::u16string support = volume;
    if (list != nullptr && flag == 1 && list->count > kSupportIndex &&
        list->names[kSupportIndex] != nullptr) {
        support = list->names[kSupportIndex];
    }
    if (list != nullptr) {
        HostError* ignored = nullptr;
        NameListFree(list, &ignored);
        ErrorDispose(&ignored);
    }
    return support;
}

}  // namespace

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
    session->supportPath = SupportPathOf(plugin, session->volumePath);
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

SensorMetaData* MetadataForCommand(HostOptions& options, const OrvuPlugin& plugin,
                                   const std::string& argument, DatasetSession* session) {
    std::string path;
    std::string error;
    if (!ResolveDatasetPath(argument, &path, &error) ||
        !OpenDatasetSession(plugin, path, session, &error)) {
        FailCommand(options, error);
        return nullptr;
    }
    HostError* report = nullptr;
    SensorMetaData* metadata = ExtractMetadata(plugin, *session, &report);
    if (report == nullptr && metadata != nullptr) return metadata;
    ShowAndDisposeReport(&report);
    plugin.freeSensorMetaData(metadata);
    if (metadata == nullptr) std::cerr << "orvu-host: no metadata record returned\n";
    options.exitCode = kExitNegative;
    return nullptr;
}
