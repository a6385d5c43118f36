/*
 * Loads a dataset through the plug-in and turns it into a scene with a pushbroom model.
 * LoadBridgeScene extracts the metadata, copies out what the scene keeps, has the plug-in build
 * the parameter record, makes the model from it and compares that with the leader before
 * flattening the metadata. The plug-in's records are owned here only during the load and are
 * released on success and failure alike. SceneFromParams is the shorter way in for a caller that
 * already has a parameter record.
 */
#include "bridges/scene.h"

#include <cstdio>

#include "bridges/band_model.h"
#include "bridges/metadata/dataset_metadata.h"
#include "bridges/metadata/iso_time.h"
#include "ceos/ceos_inspection.h"
#include "core/native_file.h"
#include "host/ceos_reader.h"
#include "host/host_core.h"
#include "host/orbit_math.h"
#include "support_file.h"

namespace {

// A text that cannot be converted comes back empty rather than with replacements, so TakeMetadata
// treats a malformed scene ID as a missing one.
std::string Utf8OrEmpty(const char16_t* text) {
    std::string out;
    if (text == nullptr || !WideToUtf8(text, &out)) return std::string();
    return out;
}

// The plug-in's report as one line, links joined; the chain is disposed.
std::string TakeReport(HostError** report) {
    std::string text;
    // A chain is a short list; the bound only keeps a looped one finite.
    int links = 0;
    for (const HostError* link = *report; link != nullptr && links < 64; link = link->cause, ++links)
        text += (text.empty() ? "" : "; ") + Utf8OrEmpty(link->message);
    // The messages must be copied before this call, as the links are gone after it.
    ErrorDispose(report);
    return text;
}

std::string IsoTime(const UtcDateTime* t) {
    return t == nullptr ? std::string() : IsoUtc(t->year, t->month, t->day, t->hour, t->minute, t->seconds);
}

// "year:month:day"; false unless all three are there and plausible.
bool ParseDate(const GenericPushbroomParams& params, BridgeScene* scene) {
    const std::string text = Utf8OrEmpty(params.dateText);
    int year = 0, month = 0, day = 0;
    char tail = 0;
    // The extra %c catches anything after the day: "2008:5:3" yields 3 conversions and passes,
    // while "2008:5:3x" yields 4 and is refused.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &year, &month, &day, &tail) != 3) return false;
    if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    scene->year = year;
    scene->month = month;
    scene->day = day;
    return true;
}

bool TakeMetadata(const SensorMetaData& metadata, BridgeScene* scene, std::string* reason) {
    if (metadata.scene == nullptr) {
        *reason = "the metadata has no scene record";
        return false;
    }
    const SceneRecord& record = *metadata.scene;
    scene->sceneId = Utf8OrEmpty(record.sceneId);
    scene->sensorName = Utf8OrEmpty(metadata.sensorTypeName);
    scene->centreLatitude = record.sceneCenterLat;
    scene->centreLongitude = record.sceneCenterLon;
    scene->sunElevation = record.sunElevation;
    scene->sunAzimuth = record.sunAzimuth;
    for (int k = 0; k < 4; ++k) {
        scene->cornerLatitude[k] = record.corners[k].lat;
        scene->cornerLongitude[k] = record.corners[k].lon;
    }
    scene->sweepStartUtc = IsoTime(record.sweepStartUtc);
    scene->centreUtc = IsoTime(record.sceneCenterUtc);
    // The scene ID is the one text that must be present; an empty sensor name or time is accepted.
    if (scene->sceneId.empty()) {
        *reason = "the scene has no scene ID";
        return false;
    }
    return true;
}

GenericPushbroomParams* ExtractParams(const OrvuPlugin& plugin, SensorMetaData* metadata,
                                      std::string* reason) {
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    HostError* report = nullptr;
    GenericPushbroomParams* params =
        plugin.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    // A report means failure even if a record came back with it, so the record is released and not
    // handed on.
    if (report != nullptr) {
        *reason = "the plug-in could not build the parameters: " + TakeReport(&report);
        ReleaseGenericParams(params);
        return nullptr;
    }
    if (params == nullptr) *reason = "the plug-in returned no parameter record";
    return params;
}

// The reader's own refusal of the model (a value the model would use and no
// product holds), from its read of the volume that extraction has just made
// on this thread; "" when it has none.
std::string ReaderRefusal(const std::u16string& volume) {
    const char16_t* problems = nullptr;
    const char16_t* refusals = nullptr;
    const char16_t* model = nullptr;
    // A failed query counts as no refusal, just like an empty text.
    if (CeosReader::LastReadProblems(volume.c_str(), &problems, &refusals, &model) != 0 || model == nullptr ||
        *model == u'\0')
        return std::string();
    std::string first = WideToUtf8Replacing(model);
    // Only the first line is kept, because reasons are single lines.
    first = first.substr(0, first.find('\n'));
    return "the reader refuses the model: " + first;
}

SensorMetaData* ExtractMetadata(const OrvuPlugin& plugin, const std::string& path, std::string* reason) {
    std::u16string volume;
    if (!Utf8ToWide(path, &volume)) {
        *reason = "dataset path is not valid UTF-8: " + path;
        return nullptr;
    }
    std::u16string support = SupportFileOf(plugin, volume);
    // These records hold bare pointers into volume and support, so both strings must outlive the
    // plug-in call.
    OrvuFileNames names{};
    names.datasetPath = &volume[0];
    names.supportPath = &support[0];
    OrvuDataset record{};
    record.files = &names;
    HostError* report = nullptr;
    SensorMetaData* metadata = plugin.extractSensorMetaData(&record, nullptr, &report);
    if (report == nullptr && metadata != nullptr) {
        // Extraction can succeed and the reader still refuse the model. The question has to follow
        // the extraction directly, since the answer belongs to the reader's last read; on refusal
        // the metadata is freed here, as the caller gets only null.
        const std::string refusal = ReaderRefusal(volume);
        if (refusal.empty()) return metadata;
        plugin.freeSensorMetaData(metadata);
        *reason = refusal;
        return nullptr;
    }
    *reason = "the plug-in could not read the dataset " + path;
    if (report != nullptr) *reason += ": " + TakeReport(&report);
    // The plug-in says what failed; the reader says why.
    CeosInspection inspection;
    if (CeosInspect(volume.c_str(), &inspection) && !inspection.problem.empty())
        *reason += "; " + WideToUtf8Replacing(inspection.problem);
    // Metadata may have arrived together with a report, so it is handed back on this path too.
    plugin.freeSensorMetaData(metadata);
    return nullptr;
}

}  // namespace

// The date and start second are stored before the model is built, so after a failure the scene may
// be partly filled and should not be used.
bool SceneFromParams(const GenericPushbroomParams& params, BridgeScene* scene, std::string* reason) {
    if (!ParseDate(params, scene)) {
        *reason = "the parameter record has no usable sweep date";
        return false;
    }
    scene->startSecondsOfDay = params.startSecondsOfDay;
    const int32_t status = PushbroomModelInit(&params, &scene->model);
    if (status != PUSHBROOM_OK) {
        *reason = std::string("no pushbroom model: ") + PushbroomStatusText(status);
        return false;
    }
    return true;
}

bool LoadBridgeScene(const OrvuPlugin& plugin, const std::string& volumePath, BridgeScene* scene,
                     std::string* reason) {
    scene->volumePath = volumePath;
    // From here on this function owns the metadata, so every later failure runs through ok to the
    // common release at the end instead of returning early.
    SensorMetaData* metadata = ExtractMetadata(plugin, volumePath, reason);
    if (metadata == nullptr) return false;
    // Asked at once: the reader still knows its read of the volume.
    std::u16string volume;
    const nlohmann::ordered_json derived = Utf8ToWide(volumePath, &volume) ? DerivedRecordsOf(volume) : nullptr;
    bool ok = TakeMetadata(*metadata, scene, reason);
    GenericPushbroomParams* params = ok ? ExtractParams(plugin, metadata, reason) : nullptr;
    // The order matters: the model must exist before MeetLeader can hold it against the leader,
    // and the agreement must be in the scene before the flat list is made from it. The first
    // failure skips the rest and keeps its reason.
    ok = ok && params != nullptr && SceneFromParams(*params, scene, reason) && MeetLeader(*params, scene, reason);
    // What `orvu-host metadata` prints, with the agreement of the model given.
    if (ok) scene->flat = FlatDatasetMetadata(metadata, volumePath, derived, scene->leader);
    // Released only now because the flat list still reads the metadata; the scene keeps its own
    // copies of the texts. The parameter pointer is null here if an earlier step failed.
    ReleaseGenericParams(params);
    plugin.freeSensorMetaData(metadata);
    return ok;
}

// Matches the name anywhere in the sensor text, case included; an empty sensor name gives false.
bool IsAvnirScene(const BridgeScene& scene) { return scene.sensorName.find("AVNIR") != std::string::npos; }
