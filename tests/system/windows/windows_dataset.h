// Helpers of the Windows path tests: a dataset written into a folder of any
// name, and the answers the module's exports give for one volume path.
#ifndef ORVU_TESTS_WINDOWS_WINDOWS_DATASET_H
#define ORVU_TESTS_WINDOWS_WINDOWS_DATASET_H

#include <filesystem>
#include <string>

#include "reliability/module_answers.h"

namespace windows_test {

// What recognition, the support list and extraction say of one volume path.
struct Answer : reliability::Extraction {
    int exists = -1;  // PathExists of the volume
    int valid = -1;
};
Answer Ask(const std::u16string& volume);

// The folder's own path in the forms a Windows user may type it.
std::u16string Wide(const std::filesystem::path& path);
std::u16string Slashes(std::u16string path, char16_t from, char16_t to);

// The volume file of a dataset folder (the writer picks the scene name).
std::filesystem::path VolumeIn(const std::filesystem::path& dir);

}  // namespace windows_test

#endif
