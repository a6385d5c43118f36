// The inside of a CeosReader: the dataset's files and what was read.
#ifndef ORVU_PLATFORM_CEOS_READER_STATE_H
#define ORVU_PLATFORM_CEOS_READER_STATE_H

#include <memory>
#include <string>
#include <vector>

#include "ceos/ceos_dataset.h"
#include "ceos/derive_polynomial.h"
#include "ceos/ceos_dataset_files.h"
#include "ceos/ceos_problem.h"

struct CeosLeaderGeolocation;

struct CeosReaderState {
    std::u16string volumePath;
    ceos::DatasetFiles files;
    ceos::Problem problem;
    bool opened = false;
    bool siblingsFound = false;       // the directory is read once, and only when needed
    bool read = false;
    ceos::VolumeData volume;
    ceos::LeaderData leader;
    std::vector<ceos::ImageData> images;
    ceos::SupData sup;
    ceos::SupProvenance provenance;
    bool ephemerisTied = false;       // every point has its matrix pair
    bool sweepSet = false;
    UtcDateTime sweepStart{};
};

namespace ceos {

class RecordFile;

// The steps of Open and Read.
void OpenDataset(CeosReaderState* state);
void ReadDataset(CeosReaderState* state);
// Whether a supplementary file is in our layout (its descriptor's class is
// ours); a file that does not even read as CEOS counts as ours, damaged.
bool SupplementIsOurs(const RecordFile& file);
// Derives the supplementary records of a dataset whose SUP is missing or
// foreign, or notes why they cannot be (naming the leader record and field).
void DeriveSupplement(CeosReaderState* state);
// What the leader's polynomial blocks follow from in this dataset: the
// instrument's slots, the first image file's block, the files and their
// width.
LayoutFacts PolynomialFactsOf(const CeosReaderState& state);
// Names the source of every part read from our SUP.
void NoteReadSources(CeosReaderState* state);
// Reads the volume's directory for its siblings, once.
void FindSiblings(CeosReaderState* state);
// Compares the leader's pixels per line with the width the image files
// make (docs/geometry.md) and notes a difference.
void CheckSceneWidth(CeosReaderState* state);
// Whether what was read makes one dataset: the volume reads as a volume
// and at least one image file was read. A set that is not one gives no
// ephemeris, so that no extraction hands out the siblings' records alone
// (a sweep without an image has no start, a set without a volume no
// files of its own).
bool DatasetReadAsOne(const CeosReaderState& state);
// The checks across files (ceos_dataset_checks.cpp): each image file's CCD
// against its name and the others'; the ephemeris and the attitude
// against the sweep. Each refuses what would make the model wrong.
void CheckImageCcds(CeosReaderState* state);
void CheckEphemerisAgainstSweep(CeosReaderState* state);
void CheckAttitudeAgainstSweep(CeosReaderState* state);
void CheckSensorAgainstScene(CeosReaderState* state);
// The sweep start from the first image file and the scene centre's date.
void SweepStart(CeosReaderState* state);
// The lowest CCD or band number: from the volume's image file pointers,
// else from the image file names ("IMG-0d-..."), else -1.
int32_t LowestCcd(const CeosReaderState& state);
// Each image file's own polynomial and the scene columns it serves.
void GeolocationOf(const CeosReaderState& state, CeosLeaderGeolocation* out);
// The geolocation kept from the last Read() on this thread, when that read
// was of volumePath; false otherwise.
bool LastReadGeolocation(const char16_t* volumePath, CeosLeaderGeolocation* out);

}  // namespace ceos

#endif
