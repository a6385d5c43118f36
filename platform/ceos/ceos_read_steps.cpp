#include "ceos/ceos_parsers.h"
#include "ceos/ceos_calendar.h"
#include "ceos/ceos_reader_state.h"
#include "ceos/ceos_record_file.h"
#include "core/native_file.h"

namespace ceos {

namespace {

constexpr double kHalfDay = 43200.0;
// The volume, leader and supplementary files are read record by record to
// their end; up to this size each comes in one read instead of two a record.
constexpr uint64_t kWholeFileLimit = 4 * 1024 * 1024;

// Opens one file of the set for reading, or keeps why not.
bool OpenFile(const DatasetFile& f, RecordFile* file, Problem* problem) {
    if (!f.found) {
        problem->NoteFile(f.name, "file is missing");
        return false;
    }
    return file->Open(f.path, f.name, problem);
}

// Each matrix pair k must belong to ephemeris point k.
bool TieMatrices(const CeosReaderState& s, Problem* problem) {
    const EphemerisData& e = s.leader.ephemeris;
    const ConversionData& c = s.sup.conversion;
    if (!e.ok) return false;
    if (!c.ok) {
        if (s.sup.attitude.ok || s.sup.sensor.ok) {
            problem->NoteFile(s.files.supplement.name, "no usable coordinate conversion record");
        }
        return false;
    }
    const std::string where = "coordinate conversion";
    if (c.pairs.size() < e.points.size()) {
        problem->NoteRecord(s.files.supplement.name, c.recordNumber, where.c_str(), sup::kConvCount.offset,
                            "count " + std::to_string(c.pairs.size()) + " is below the " +
                                std::to_string(e.points.size()) + " ephemeris points");
        return false;
    }
    for (size_t k = 0; k < e.points.size(); ++k) {
        if (c.pairs[k].pointIndex == int32_t(k)) continue;
        problem->NoteRecord(s.files.supplement.name, c.recordNumber, where.c_str(),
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

// The scan start takes the scene centre's date, moved by a day when it
// lies across midnight from the centre.
void SweepStart(CeosReaderState* s) {
    const ImageData* image = FirstImage(s->images);
    const SceneHeaderData& scene = s->leader.scene;
    if (image == nullptr || !scene.ok) return;
    if (!scene.centerTimeSet) {
        s->problem.NoteFile(s->files.leader.name, scene.centerTimeBlank
                                                      ? "scene centre time is blank: the sweep start has no date"
                                                      : "scene centre time is malformed: the sweep start has no date");
        return;
    }
    const double gap = image->scanStartSecondsOfDay - scene.centerSecondsOfDay;
    // The day moves on the date, so the seconds of day stay as read.
    int32_t year = scene.centerUtc.year, month = scene.centerUtc.month, day = scene.centerUtc.day;
    AddDays(&year, &month, &day, gap > kHalfDay ? -1 : (gap < -kHalfDay ? 1 : 0));
    s->sweepSet = MakeUtc(year, month, day, image->scanStartSecondsOfDay, &s->sweepStart);
}

void ReadImages(CeosReaderState* s) {
    if (s->files.images.empty()) s->problem.NoteFile(s->files.volume.name, "no image files beside it");
    s->images.resize(s->files.images.size());
    for (size_t i = 0; i < s->files.images.size(); ++i) {
        RecordFile file;
        if (OpenFile(s->files.images[i], &file, &s->problem)) ReadImageFile(file, &s->images[i], &s->problem);
    }
}

void NoteMissingSupRecords(CeosReaderState* s) {
    if (!s->sup.attitude.ok) s->problem.NoteFile(s->files.supplement.name, "no usable attitude record");
    if (!s->sup.sensor.ok) s->problem.NoteFile(s->files.supplement.name, "no usable sensor record");
}

// Our SUP is read as it stands; a missing or foreign one is replaced by
// records derived from the leader.
void ReadOrDeriveSupplement(CeosReaderState* s) {
    SweepStart(s);
    RecordFile supplement;
    if (!s->files.supplement.found) {
        s->provenance.layout = SupLayout::Missing;
    } else if (OpenFile(s->files.supplement, &supplement, &s->problem)) {
        supplement.ReadWhole(kWholeFileLimit);
        if (!SupplementIsOurs(supplement)) s->provenance.layout = SupLayout::Foreign;
    } else {
        return;
    }
    if (s->provenance.layout != SupLayout::Ours) return DeriveSupplement(s);
    ReadSupplement(supplement, &s->sup, &s->problem);
    NoteMissingSupRecords(s);
    NoteReadSources(s);
}

}  // namespace

void OpenDataset(CeosReaderState* s) {
    s->opened = true;
    // The volume alone answers Open and the image-file count; the
    // directory is read when the other files are.
    s->files = NameDatasetFiles(s->volumePath);
    // A name formed by the naming rules may differ from the file's own in
    // letter case; only then is the directory read here already.
    if (NativeEntryKind(s->files.volume.path.c_str()) == NativeEntry::Missing) FindSiblings(s);
    RecordFile file;
    if (file.Open(s->files.volume.path, s->files.volume.name, &s->problem)) {
        file.ReadWhole(kWholeFileLimit);
        ReadVolume(file, &s->volume, &s->problem);
    }
}

void FindSiblings(CeosReaderState* s) {
    if (s->siblingsFound) return;
    s->siblingsFound = true;
    FindSiblingFiles(s->volumePath, &s->files);
}

void ReadDataset(CeosReaderState* s) {
    s->read = true;
    FindSiblings(s);
    RecordFile leader;
    if (OpenFile(s->files.leader, &leader, &s->problem)) {
        leader.ReadWhole(kWholeFileLimit);
        ReadLeader(leader, &s->leader, &s->problem);
    }
    ReadImages(s);
    CheckSceneWidth(s);
    ReadOrDeriveSupplement(s);
    s->ephemerisTied = TieMatrices(*s, &s->problem);
}

int32_t LowestCcd(const CeosReaderState& s) {
    if (s.volume.ok && s.volume.minCcd >= 0) return s.volume.minCcd;
    int32_t best = -1;
    for (const DatasetFile& f : s.files.images) {
        const char16_t digit = f.name.size() > 5 ? f.name[5] : u'x';
        if (digit >= u'0' && digit <= u'9' && (best < 0 || digit - u'0' < best)) best = digit - u'0';
    }
    return best;
}

}  // namespace ceos
