// One valid generated dataset per fuzzing process, in a temporary
// directory, whose files a harness replaces or splices and then restores.
// Image files are cut to their descriptor and first record: the reader reads
// no further, and every restore stays cheap.
#ifndef ORVU_FUZZ_FUZZ_DATASET_H
#define ORVU_FUZZ_FUZZ_DATASET_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

class BaseDataset {
public:
    // Written on first use; aborts when it cannot be written, since every
    // input would otherwise test nothing.
    static BaseDataset& Get();

    int FileCount() const { return static_cast<int>(files_.size()); }
    // Index of the first file whose name starts with prefix ("VOL-", "IMG-").
    int IndexOf(const std::string& prefix) const;
    std::u16string Wide(int index) const;
    std::u16string WideDir() const;
    size_t PristineSize(int index) const { return files_[index].bytes.size(); }

    // The file's content becomes exactly these bytes.
    void Replace(int index, const uint8_t* data, size_t size) const;
    // The pristine file with size bytes written at offset (growing it when
    // they reach past its end), then cut there when truncate is set.
    void Splice(int index, size_t offset, const uint8_t* data, size_t size, bool truncate) const;
    void Restore(int index) const;
    // The file is gone until Restore writes it back.
    void Remove(int index) const;

    BaseDataset(const BaseDataset&) = delete;
    BaseDataset& operator=(const BaseDataset&) = delete;

private:
    BaseDataset();
    struct File {
        std::string path;
        std::vector<uint8_t> bytes;
    };
    std::string dir_;
    std::vector<File> files_;
};

}  // namespace fuzz

#endif
