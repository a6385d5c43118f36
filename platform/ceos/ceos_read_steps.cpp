#include "ceos/ceos_parsers.h"
#include "ceos/ceos_calendar.h"
#include "ceos/ceos_reader_state.h"
#include "ceos/ceos_record_file.h"
#include "core/directory_cache.h"
#include "core/native_file.h"

#include <memory>

namespace ceos {

namespace {

constexpr double kHalfDay = 43200.0;
// The volume, leader and supplementary files are read record by record to
// their end; up to this size each comes in one read instead of two a record.
constexpr uint64_t kWholeFileLimit = uint64_t{4} * 1024 * 1024;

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

// Opens one file of the set and reads it whole, or keeps why not.
bool OpenFileWhole(const DatasetFile& f, RecordFile* file, Problem* problem) {
    if (!f.found) {
        problem->NoteFile(f.name, "file is missing");
        return false;
    }
    return file->OpenWhole(f.path, f.name, kWholeFileLimit, problem);
}

// The on-disk spelling of a file's name from the reader's listing, when it
// has one; a name the listing lacks is left for the open to report.
void Resolve(const CeosReaderState& s, DatasetFile* f) {
    if (s.listing == nullptr) return;
    const DirectoryEntry* entry = FindEntryIgnoringCase(*s.listing, f->name);
    if (entry == nullptr || entry->name == f->name) return;
    f->path = DatasetDirectory(s.volumePath) + entry->name;
    f->name = entry->name;
}

// A directory listing kept from an earlier lookup of this pass serves the
// reader too: names are then spelt as on disk before any open.
void TakeKeptListing(CeosReaderState* s) {
    const std::u16string dir = DatasetDirectory(s->volumePath);
    if (s->listing == nullptr && HoldsListing(dir)) s->listing = ListDirectory(dir);
}

void ReadImages(CeosReaderState* s, RecordFile* opened) {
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

void OpenNamedFiles(CeosReaderState* s, NamedFiles* named) {
    if (s->siblingsFound || !s->volume.ok ||
        !NameFilesFromPointers(s->volumePath, s->volume.imageDigits, &s->files)) {
        return;
    }
    TakeKeptListing(s);
    for (DatasetFile* f : {&s->files.leader, &s->files.trailer, &s->files.supplement}) Resolve(*s, f);
    for (DatasetFile& f : s->files.images) Resolve(*s, &f);
    named->images = std::make_unique<RecordFile[]>(s->files.images.size());
    Problem quiet;
    for (size_t i = 0; i < s->files.images.size(); ++i) {
        if (!named->images[i].Open(s->files.images[i].path, s->files.images[i].name, &quiet)) return;
    }
    if (!named->leader.OpenWhole(s->files.leader.path, s->files.leader.name, kWholeFileLimit, &quiet)) return;
    named->leaderPath = s->files.leader.path;
    if (!named->supplement.OpenWhole(s->files.supplement.path, s->files.supplement.name,
                                     kWholeFileLimit, &quiet)) {
        return;
    }
    named->supplementPath = s->files.supplement.path;
    named->all = true;
}

// The file opened by name when the directory found the same one, else a
// fresh open of what the directory found; null when it cannot be opened.
RecordFile* WholeFile(const DatasetFile& f, RecordFile* named, const std::u16string& namedPath,
                      RecordFile* fresh, Problem* problem) {
    if (!namedPath.empty() && f.found && f.path == namedPath) return named;
    return OpenFileWhole(f, fresh, problem) ? fresh : nullptr;
}

void NoteMissingSupRecords(CeosReaderState* s) {
    if (!s->sup.attitude.ok) s->problem.NoteFile(s->files.supplement.name, "no usable attitude record");
    if (!s->sup.sensor.ok) s->problem.NoteFile(s->files.supplement.name, "no usable sensor record");
}

// Our SUP is read as it stands; a missing or foreign one is replaced by
// records derived from the leader. The file opened by name is taken when
// the directory found the same one.
void ReadOrDeriveSupplement(CeosReaderState* s, RecordFile* named, const std::u16string& namedPath) {
    SweepStart(s);
    RecordFile fresh;
    RecordFile* supplement = nullptr;
    if (!s->files.supplement.found) {
        s->provenance.layout = SupLayout::Missing;
    } else if ((supplement = WholeFile(s->files.supplement, named, namedPath, &fresh, &s->problem)) !=
               nullptr) {
        if (!SupplementIsOurs(*supplement)) s->provenance.layout = SupLayout::Foreign;
    } else {
        return;
    }
    if (s->provenance.layout != SupLayout::Ours) return DeriveSupplement(s);
    ReadSupplement(*supplement, &s->sup, &s->problem);
    NoteMissingSupRecords(s);
    NoteReadSources(s);
}

}  // namespace

void OpenDataset(CeosReaderState* s) {
    s->opened = true;
    // The volume alone answers Open and the image-file count; the
    // directory is read when the other files are.
    s->files = NameDatasetFiles(s->volumePath);
    TakeKeptListing(s);
    Resolve(*s, &s->files.volume);
    RecordFile file;
    Problem quiet;
    bool open = file.OpenWhole(s->files.volume.path, s->files.volume.name, kWholeFileLimit, &quiet);
    // A name formed by the naming rules may differ from the file's own in
    // letter case; only then is the directory read here already.
    if (!open) {
        FindSiblings(s);
        open = file.OpenWhole(s->files.volume.path, s->files.volume.name, kWholeFileLimit, &s->problem);
    }
    if (open) ReadVolume(file, &s->volume, &s->problem);
}

void FindSiblings(CeosReaderState* s) {
    if (s->siblingsFound) return;
    s->siblingsFound = true;
    FindSiblingFiles(s->volumePath, &s->files);
}

void ReadDataset(CeosReaderState* s) {
    s->read = true;
    NamedFiles named;
    OpenNamedFiles(s, &named);
    if (!named.all) FindSiblings(s);
    RecordFile freshLeader;
    if (RecordFile* leader = WholeFile(s->files.leader, &named.leader, named.leaderPath, &freshLeader,
                                       &s->problem)) {
        ReadLeader(*leader, &s->leader, &s->problem);
    }
    ReadImages(s, named.all ? named.images.get() : nullptr);
    CheckSceneWidth(s);
    ReadOrDeriveSupplement(s, &named.supplement, named.supplementPath);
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
