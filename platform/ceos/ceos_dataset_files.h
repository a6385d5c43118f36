// The files of one dataset, found from its volume path: the same
// directory, names of the kind, a hyphen and the volume's scene part,
// letter case ignored.
#ifndef ORVU_PLATFORM_CEOS_DATASET_FILES_H
#define ORVU_PLATFORM_CEOS_DATASET_FILES_H

#include <string>
#include <vector>

namespace ceos {

struct DatasetFile {
    std::u16string path;
    std::u16string name;   // file name only, for reasons
    bool found = false;
};

struct DatasetFiles {
    DatasetFile volume, leader, trailer, supplement;
    std::vector<DatasetFile> images;  // "IMG-" + two characters + "-" + scene, by name
};

// The directory part of the volume path, with its separator ("" when none).
std::u16string DatasetDirectory(const std::u16string& volumePath);
// The scene part: the volume stem from its fifth character on.
std::u16string ScenePart(const std::u16string& volumePath);
// The volume's own entry and the names its siblings would have, without
// reading the directory: all that reading the volume file needs.
DatasetFiles NameDatasetFiles(const std::u16string& volumePath);
// Looks the siblings of files->volume up in its directory. May throw
// std::bad_alloc.
void FindSiblingFiles(const std::u16string& volumePath, DatasetFiles* files);
// The siblings as the naming rules and the volume's image file pointers
// name them (digit d gives "IMG-0d-" + scene), each taken as present until
// an open says otherwise; false, leaving files as they were, when a digit
// is missing or repeated. May throw std::bad_alloc.
bool NameFilesFromPointers(const std::u16string& volumePath, const std::vector<int32_t>& digits,
                           DatasetFiles* files);
// NameDatasetFiles, then FindSiblingFiles. May throw std::bad_alloc.
DatasetFiles FindDatasetFiles(const std::u16string& volumePath);

}  // namespace ceos

#endif
