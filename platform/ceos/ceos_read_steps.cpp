#include "ceos/ceos_parsers.h"
#include "ceos/ceos_calendar.h"
#include "ceos/ceos_reader_state.h"
#include "ceos/ceos_record_file.h"
#include "core/native_file.h"

#include <memory>

namespace ceos {

namespace {

constexpr double kHalfDay = 43200.0;
// The volume, leader and supplementary files are read record by record to
// their end; up to this size each comes in one read instead of two a record.
constexpr uint64_t kWholeFileLimit = uint64_t{4} * 1024 * 1024;

// Opens one file of the set for reading, or keeps why not.
bool OpenFile(const DatasetFile& datasetFile, RecordFile* file, Problem* problem) {
    if (!datasetFile.found) {
        problem->NoteFile(datasetFile.name, "file is missing");
        return false;
    }
    return file->Open(datasetFile.path, datasetFile.name, problem);
}

// Each matrix pair k must belong to ephemeris point k.
bool TieMatrices(const CeosReaderState& state, Problem* problem) {
    const EphemerisData& e = state.leader.ephemeris;
    const ConversionData& c = state.sup.conversion;
    if (!e.ok) return false;
    if (!c.ok) {
        if (state.sup.attitude.ok || state.sup.sensor.ok) {
            problem->NoteFile(state.files.supplement.name, "no usable coordinate conversion record");
        }
        return false;
    }
    const std::string where = "coordinate conversion";
    if (c.pairs.size() < e.points.size()) {
        problem->NoteRecord(state.files.supplement.name, c.recordNumber, where.c_str(), sup::kConvCount.offset,
                            "count " + std::to_string(c.pairs.size()) + " is below the " +
                                std::to_string(e.points.size()) + " ephemeris points");
        return false;
    }
    for (size_t k = 0; k < e.points.size(); ++k) {
        if (c.pairs[k].pointIndex == int32_t(k)) continue;
        problem->NoteRecord(state.files.supplement.name, c.recordNumber, where.c_str(),
                            sup::kConvEntryStart + k * sup::kConvEntryBytes,
                            "entry " + std::to_string(k) + " names ephemeris point " +
                                std::to_string(c.pairs[k].pointIndex));
        return false;
    }
    return true;
}

// The image with the lowest CCD number among those read.
const ImageData* FirstImage(const std::vector<ImageData>& images) {
    const ImageData* best = nullptr;
    for (const ImageData& i : images) {
        if (i.ok && (best == nullptr || i.ccd < best->ccd)) best = &i;
    }
    return best;
}

}  // namespace

// The scan start takes the scene centre's date, moved by a day when it
// lies across midnight from the centre.
void SweepStart(CeosReaderState* state) {
    const ImageData* image = FirstImage(state->images);
    const SceneHeaderData& scene = state->leader.scene;
    if (image == nullptr || !scene.ok) return;
    if (!scene.centerTimeSet) {
        state->problem.NoteFile(state->files.leader.name, scene.centerTimeBlank
                                                      ? "scene centre time is blank: the sweep start has no date"
                                                      : "scene centre time is malformed: the sweep start has no date");
        return;
    }
    const double gap = image->scanStartSecondsOfDay - scene.centerSecondsOfDay;
    // The day moves on the date, so the seconds of day stay as read.
    int32_t year = scene.centerUtc.year, month = scene.centerUtc.month, day = scene.centerUtc.day;
    AddDays(&year, &month, &day, gap > kHalfDay ? -1 : (gap < -kHalfDay ? 1 : 0));
    state->sweepSet = MakeUtc(year, month, day, image->scanStartSecondsOfDay, &state->sweepStart);
}

namespace {

// Opens one file of the set and reads it whole, or keeps why not.
bool OpenFileWhole(const DatasetFile& datasetFile, RecordFile* file, Problem* problem) {
    if (!datasetFile.found) {
        problem->NoteFile(datasetFile.name, "file is missing");
        return false;
    }
    return file->OpenWhole(datasetFile.path, datasetFile.name, kWholeFileLimit, problem);
}

void ReadImages(CeosReaderState* state, RecordFile* opened) {
    if (state->files.images.empty()) state->problem.NoteFile(state->files.volume.name, "no image files beside it");
    state->images.resize(state->files.images.size());
    for (size_t i = 0; i < state->files.images.size(); ++i) {
        RecordFile fresh;
        RecordFile& file = opened != nullptr ? opened[i] : fresh;
        if (opened != nullptr || OpenFile(state->files.images[i], &file, &state->problem)) {
            ReadImageFile(file, &state->images[i], &state->problem);
        }
    }
}

// The files as the volume names them, all opened before the leader's and
// supplementary file's records are decoded, so that one that is not there
// (another letter case, another number) sends the reader to the directory
// first. The leader and supplementary file are read as they open; when the
// directory then names the same file it is not opened or read again.
struct NamedFiles {
    RecordFile leader, supplement;
    std::u16string leaderPath, supplementPath;  // empty unless opened
    std::unique_ptr<RecordFile[]> images;
    bool all = false;
};

void OpenNamedFiles(CeosReaderState* state, NamedFiles* named) {
    if (state->siblingsFound || !state->volume.ok ||
        !NameFilesFromPointers(state->volumePath, state->volume.imageDigits, &state->files)) {
        return;
    }
    named->images = std::make_unique<RecordFile[]>(state->files.images.size());
    Problem quiet;
    for (size_t i = 0; i < state->files.images.size(); ++i) {
        if (!named->images[i].Open(state->files.images[i].path, state->files.images[i].name, &quiet)) return;
    }
    if (!named->leader.OpenWhole(state->files.leader.path, state->files.leader.name, kWholeFileLimit, &quiet)) return;
    named->leaderPath = state->files.leader.path;
    if (!named->supplement.OpenWhole(state->files.supplement.path, state->files.supplement.name,
                                     kWholeFileLimit, &quiet)) {
        return;
    }
    named->supplementPath = state->files.supplement.path;
    named->all = true;
}

// The file opened by name when the directory found the same one, else a
// fresh open of what the directory found; null when it cannot be opened.
RecordFile* WholeFile(const DatasetFile& datasetFile, RecordFile* named, const std::u16string& namedPath,
                      RecordFile* fresh, Problem* problem) {
    if (!namedPath.empty() && datasetFile.found && datasetFile.path == namedPath) return named;
    return OpenFileWhole(datasetFile, fresh, problem) ? fresh : nullptr;
}

void NoteMissingSupRecords(CeosReaderState* state) {
    if (!state->sup.attitude.ok) state->problem.NoteFile(state->files.supplement.name, "no usable attitude record");
    if (!state->sup.sensor.ok) state->problem.NoteFile(state->files.supplement.name, "no usable sensor record");
}

// Our SUP is read as it stands; a missing or foreign one is replaced by
// records derived from the leader. The file opened by name is taken when
// the directory found the same one.
void ReadOrDeriveSupplement(CeosReaderState* state, RecordFile* named, const std::u16string& namedPath) {
    RecordFile fresh;
    RecordFile* supplement = nullptr;
    if (!state->files.supplement.found) {
        state->provenance.layout = SupLayout::Missing;
    } else if ((supplement = WholeFile(state->files.supplement, named, namedPath, &fresh, &state->problem)) !=
               nullptr) {
        if (!SupplementIsOurs(*supplement)) state->provenance.layout = SupLayout::Foreign;
    } else {
        return;
    }
    if (state->provenance.layout != SupLayout::Ours) return DeriveSupplement(state);
    ReadSupplement(*supplement, &state->sup, &state->problem);
    NoteMissingSupRecords(state);
    NoteReadSources(state);
}

}  // namespace

void OpenDataset(CeosReaderState* state) {
    state->opened = true;
    // The volume alone answers Open and the image-file count; the
    // directory is read when the other files are.
    state->files = NameDatasetFiles(state->volumePath);
    RecordFile file;
    Problem quiet;
    bool open = file.OpenWhole(state->files.volume.path, state->files.volume.name, kWholeFileLimit, &quiet);
    // A name formed by the naming rules may differ from the file's own in
    // letter case; only then is the directory read here already.
    if (!open) {
        FindSiblings(state);
        open = file.OpenWhole(state->files.volume.path, state->files.volume.name, kWholeFileLimit, &state->problem);
    }
    if (open) ReadVolume(file, &state->volume, &state->problem);
}

void FindSiblings(CeosReaderState* state) {
    if (state->siblingsFound) return;
    state->siblingsFound = true;
    FindSiblingFiles(state->volumePath, &state->files);
}

void ReadDataset(CeosReaderState* state) {
    state->read = true;
    NamedFiles named;
    OpenNamedFiles(state, &named);
    if (!named.all) FindSiblings(state);
    RecordFile freshLeader;
    if (RecordFile* leader = WholeFile(state->files.leader, &named.leader, named.leaderPath, &freshLeader,
                                       &state->problem)) {
        ReadLeader(*leader, &state->leader, &state->problem);
    }
    ReadImages(state, named.all ? named.images.get() : nullptr);
    CheckSceneWidth(state);
    CheckImageCcds(state);
    SweepStart(state);
    CheckEphemerisAgainstSweep(state);
    ReadOrDeriveSupplement(state, &named.supplement, named.supplementPath);
    CheckAttitudeAgainstSweep(state);
    CheckSensorAgainstScene(state);
    state->ephemerisTied = TieMatrices(*state, &state->problem);
}

bool DatasetReadAsOne(const CeosReaderState& state) {
    if (!state.volume.ok) return false;
    for (const ImageData& image : state.images)
        if (image.ok) return true;
    return false;
}

int32_t LowestCcd(const CeosReaderState& state) {
    if (state.volume.ok && state.volume.minCcd >= 0) return state.volume.minCcd;
    int32_t best = -1;
    for (const DatasetFile& f : state.files.images) {
        const char16_t digit = f.name.size() > 5 ? f.name[5] : u'x';
        if (digit >= u'0' && digit <= u'9' && (best < 0 || digit - u'0' < best)) best = digit - u'0';
    }
    return best;
}

}  // namespace ceos
