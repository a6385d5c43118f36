// Copies of the bundled sample in a temporary folder, whole or with one
// file gone or a few bytes changed: the wrong inputs a user meets.
#ifndef ORVU_TESTS_HOST_SAMPLE_COPIES_H
#define ORVU_TESTS_HOST_SAMPLE_COPIES_H

#include <string>

#include "synth/synth_temp_dir.h"

extern const char kSampleScene[];  // the sample's scene part of its file names

class SampleCopies {
public:
    SampleCopies();
    const std::string& root() const { return dir_.path(); }
    // A full copy of the dataset in root()/folder; returns that folder.
    std::string Copy(const std::string& folder) const;
    // root()/folder/PREFIX + scene, e.g. File("a", "VOL-").
    std::string File(const std::string& folder, const std::string& prefix) const;
    // Overwrites bytes of a copied file at an offset.
    void Patch(const std::string& path, long offset, const std::string& bytes) const;
    // Keeps only the first `length` bytes of a file.
    void Cut(const std::string& path, long length) const;

private:
    TempDir dir_;
};

// Replaces every "{dir}" in the text by the folder.
// "{dir}" becomes dir, "{/}" the separator the system joins names with.
std::string WithDir(const std::string& text, const std::string& dir);

#endif
