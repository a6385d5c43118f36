// A dataset as the host hands it to the plug-in: the volume path, the
// support path found by orvuIdentifySupportFiles, and the host records
// that point at them. Shared by every command that extracts metadata.
#ifndef ORVU_HOST_DATASET_SESSION_H
#define ORVU_HOST_DATASET_SESSION_H

#include <string>

#include "commands.h"
#include "plugin_loader.h"

struct DatasetSession {
    std::u16string volumePath;
    std::u16string supportPath;  // the SUP file, or the volume path when none
    OrvuFileNames names{};
    OrvuDataset record{};
};

// The named dataset, or the bundled sample when the argument is empty;
// false with a one-line reason when there is none.
bool ResolveDatasetPath(const std::string& argument, std::string* path, std::string* error);

// For the commands that hand a bare path on (check, support, explain), so
// they refuse an unusable argument with one message: the resolved path and
// its UTF-16 form, or false after FailCommand.
bool WidePathForCommand(HostOptions& options, const std::string& argument, std::string* utf8,
                        std::u16string* wide);

// Fills the session for a volume path (UTF-8); false with a reason when the
// path cannot be converted. Asks the plug-in for the support files.
bool OpenDatasetSession(const OrvuPlugin& plugin, const std::string& path,
                        DatasetSession* session, std::string* error);

// orvuExtractSensorMetaData on the session; a report lands in *report.
SensorMetaData* ExtractMetadata(const OrvuPlugin& plugin, const DatasetSession& session,
                                HostError** report);

// The host's order before any extraction: resolves the argument (or the
// bundled sample), checks the path and asks orvuIsFileValid, then opens the
// session. On a refusal it reports the reason, sets the exit status and
// returns false.
bool PrepareDataset(HostOptions& options, const OrvuPlugin& plugin, const std::string& argument,
                    std::string* path, DatasetSession* session);

// What every command that needs the metadata does first: PrepareDataset,
// then extraction. On any failure it shows the reason or the plug-in's
// report, sets the exit status and gives null; otherwise the caller owns
// the record. `path` (may be null) receives the resolved path.
SensorMetaData* MetadataForCommand(HostOptions& options, const OrvuPlugin& plugin,
                                   const std::string& argument, DatasetSession* session,
                                   std::string* path = nullptr);

// orvuExtractGenericParams on an extracted record, refused (reported, exit
// 1, null) when the plug-in reports a problem or the record could not
// stand for a scene (model_checks.h). The caller releases the record.
GenericPushbroomParams* ParamsForCommand(HostOptions& options, const OrvuPlugin& plugin,
                                         const std::string& path, const SensorMetaData* metadata);

#endif
