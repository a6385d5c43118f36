// The inside of a CeosReader: the dataset's files and what was read.
#ifndef ORVU_PLATFORM_CEOS_READER_STATE_H
#define ORVU_PLATFORM_CEOS_READER_STATE_H

#include <memory>
#include <string>
#include <vector>

#include "ceos/ceos_dataset.h"
#include "ceos/ceos_dataset_files.h"
#include "ceos/ceos_problem.h"
#include "core/directory_cache.h"

struct CeosReaderState {
    std::u16string volumePath;
    ceos::DatasetFiles files;
    ceos::Problem problem;
    bool opened = false;
    bool siblingsFound = false;       // the directory is read only when needed
    // A listing of the dataset's directory kept from an earlier lookup,
    // checked unchanged when taken; spells the names as on disk.
    std::shared_ptr<const DirectoryListing> listing;
    bool read = false;
    ceos::VolumeData volume;
    ceos::LeaderData leader;
    std::vector<ceos::ImageData> images;
    ceos::SupData sup;
    bool ephemerisTied = false;       // every point has its matrix pair
    bool sweepSet = false;
    UtcDateTime sweepStart{};
};

namespace ceos {

// The steps of Open and Read.
void OpenDataset(CeosReaderState* s);
void ReadDataset(CeosReaderState* s);
// Reads the volume's directory for its siblings, once.
void FindSiblings(CeosReaderState* s);
// Compares the leader's pixels per line with the width the image files
// make (docs/geometry.md) and notes a difference.
void CheckSceneWidth(CeosReaderState* s);
// The lowest CCD or band number: from the volume's image file pointers,
// else from the image file names ("IMG-0d-..."), else -1.
int32_t LowestCcd(const CeosReaderState& s);

}  // namespace ceos

#endif
