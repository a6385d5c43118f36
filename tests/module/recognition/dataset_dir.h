// A temporary directory of tiny dataset files for recognition tests: the
// volume file carries real CEOS file pointer records, the other files are
// empty since recognition looks only at their names.
#ifndef ORVU_TESTS_RECOGNITION_DATASET_DIR_H
#define ORVU_TESTS_RECOGNITION_DATASET_DIR_H

#include <filesystem>
#include <string>
#include <vector>

class DatasetDir {
public:
    DatasetDir();
    ~DatasetDir();
    DatasetDir(const DatasetDir&) = delete;
    DatasetDir& operator=(const DatasetDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Directory as wide text, ending in the separator.
    std::u16string WideDir() const;
    std::u16string Wide(const std::string& name) const;

    // A volume file whose file pointer records announce imageCount "IMGY"
    // files besides one leader, trailer and supplementary pointer each.
    void WriteVolume(const std::string& name, int imageCount) const;
    void WriteEmpty(const std::string& name) const;
    // A subdirectory, created; returned as wide text ending in the separator.
    std::u16string MakeSubdir(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Builds the 360-byte records of a volume file (exposed for edits).
std::vector<unsigned char> VolumeBytes(int imageCount);

#endif
