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
        s->problem.NoteFile(s->files.leader.name, "scene centre time is blank: the sweep start has no date");
        return;
    }
    const double gap = image->scanStartSecondsOfDay - scene.centerSecondsOfDay;
    // The day moves on the date, so the seconds of day stay as read.
    int32_t year = scene.centerUtc.year, month = scene.centerUtc.month, day = scene.centerUtc.day;
    AddDays(&year, &month, &day, gap > kHalfDay ? -1 : (gap < -kHalfDay ? 1 : 0));
    s->sweepSet = MakeUtc(year, month, day, image->scanStartSecondsOfDay, &s->sweepStart);
}

void ReadImages(CeosReaderState* s, std::unique_ptr<RecordFile[]> opened) {
    if (s->files.images.empty()) s->problem.NoteFile(s->files.volume.name, "no image files beside it");
    s->images.resize(s->files.images.size());
    for (size_t i = 0; i < s->files.images.size(); ++i) {
        RecordFile fresh;
        RecordFile& file = opened != nullptr ? opened[i] : fresh;
        if (opened != nullptr || OpenFile(s->files.images[i], &file, &s->problem)) {
            ReadImageFile(file, &s->images[i], &s->problem);
        }
    }
}

// The files as the volume names them, all opened before any is read, so
// that one that is not there (another letter case, another number) sends
// the reader to the directory before a byte was read; null then.
struct NamedFiles {
    RecordFile leader, supplement;
    std::unique_ptr<RecordFile[]> images;
};

std::unique_ptr<NamedFiles> OpenNamedFiles(CeosReaderState* s) {
    if (s->siblingsFound || !s->volume.ok ||
        !NameFilesFromPointers(s->volumePath, s->volume.imageDigits, &s->files)) {
        return nullptr;
    }
    auto named = std::make_unique<NamedFiles>();
    named->images = std::make_unique<RecordFile[]>(s->files.images.size());
    Problem quiet;
    bool all = named->leader.Open(s->files.leader.path, s->files.leader.name, &quiet);
    for (size_t i = 0; all && i < s->files.images.size(); ++i) {
        all = named->images[i].Open(s->files.images[i].path, s->files.images[i].name, &quiet);
    }
    all = all && named->supplement.Open(s->files.supplement.path, s->files.supplement.name, &quiet);
    return all ? std::move(named) : nullptr;
}

void NoteMissingSupRecords(CeosReaderState* s) {
    if (!s->sup.attitude.ok) s->problem.NoteFile(s->files.supplement.name, "no usable attitude record");
    if (!s->sup.sensor.ok) s->problem.NoteFile(s->files.supplement.name, "no usable sensor record");
}

}  // namespace

void OpenDataset(CeosReaderState* s) {
    s->opened = true;
    // The volume alone answers Open and the image-file count; the
    // directory is read when the other files are.
    s->files = NameDatasetFiles(s->volumePath);
    RecordFile file;
    Problem quiet;
    bool open = file.Open(s->files.volume.path, s->files.volume.name, &quiet);
    // A name formed by the naming rules may differ from the file's own in
    // letter case; only then is the directory read here already.
    if (!open) {
        FindSiblings(s);
        open = file.Open(s->files.volume.path, s->files.volume.name, &s->problem);
    }
    if (open) {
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
    std::unique_ptr<NamedFiles> named = OpenNamedFiles(s);
    if (named == nullptr) FindSiblings(s);
    RecordFile fresh;
    RecordFile& leader = named != nullptr ? named->leader : fresh;
    if (named != nullptr || OpenFile(s->files.leader, &leader, &s->problem)) {
        leader.ReadWhole(kWholeFileLimit);
        ReadLeader(leader, &s->leader, &s->problem);
    }
    ReadImages(s, named != nullptr ? std::move(named->images) : nullptr);
    RecordFile freshSupplement;
    RecordFile& supplement = named != nullptr ? named->supplement : freshSupplement;
    if (named != nullptr || OpenFile(s->files.supplement, &supplement, &s->problem)) {
        supplement.ReadWhole(kWholeFileLimit);
        ReadSupplement(supplement, &s->sup, &s->problem);
        NoteMissingSupRecords(s);
    }
    s->ephemerisTied = TieMatrices(*s, &s->problem);
    SweepStart(s);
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
