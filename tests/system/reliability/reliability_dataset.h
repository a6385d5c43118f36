// Small generated datasets for the reliability tests, written in-process
// by the synth library into any directory (UTF-8 names included), plus the
// host's records and a wide-text helper.
#ifndef ORVU_TESTS_RELIABILITY_RELIABILITY_DATASET_H
#define ORVU_TESTS_RELIABILITY_RELIABILITY_DATASET_H

#include <filesystem>
#include <string>

#include "orvu/orvu.h"

namespace reliability {

// A fresh directory under the system's temporary directory, removed with
// everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes a PRISM (or AVNIR-2) file set of 16 lines into dir, which is
// created; image files are cut to their descriptor and first record.
// Returns false when the writer failed.
bool WriteDataset(const std::filesystem::path& dir, bool avnir = false);

// The one file of dir whose name starts with kind ("VOL-", "LED-", ...).
std::filesystem::path FileOfKind(const std::filesystem::path& dir, const std::string& kind);

std::u16string Wide(const std::filesystem::path& path);
std::u16string WideDir(const std::filesystem::path& dir);  // ends in a separator

// The host's dataset record for a volume and support path.
struct HostDataset {
    std::u16string volume, support;
    OrvuFileNames names{};
    OrvuDataset record{};
    HostDataset(std::u16string v, std::u16string s);
    HostDataset(const HostDataset&) = delete;
    HostDataset& operator=(const HostDataset&) = delete;
};

}  // namespace reliability

#endif
