// Whole datasets for extraction tests: written by the built orvu-synth into
// a temporary directory, then edited byte by byte where a case needs it.
#ifndef ORVU_TESTS_RECOGNITION_EDITABLE_DATASET_H
#define ORVU_TESTS_RECOGNITION_EDITABLE_DATASET_H

#include <cstdint>
#include <filesystem>
#include <string>

#include "ceos/ceos_layout.h"
#include "recognition/dataset_dir.h"

class EditableDataset {
public:
    // orvu-synth options, e.g. "--sensor prism --lines 32". The volume is
    // empty when orvu-synth failed; the failure is reported to GoogleTest.
    explicit EditableDataset(const std::string& options);

    const DatasetDir& dir() const { return dir_; }
    // Full path of the one file whose name starts with kind ("VOL-", ...).
    std::filesystem::path File(const std::string& kind) const;
    std::u16string Wide(const std::string& kind) const;

    // Overwrites a field of the first record of type recordType in a file.
    void EditField(const std::string& kind, uint8_t recordType, ceos::Field field,
                   const std::string& bytes) const;

private:
    DatasetDir dir_;
};

// The text padded with blanks to the field's width (cut when longer).
std::string Padded(const std::string& text, ceos::Field field);

#endif
