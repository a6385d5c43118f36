// A small synthetic dataset in a folder of its own, and what its files
// hold, so a test can tell that a command left every one of them intact.
#ifndef ORVU_TESTS_OUTPUT_OUTPUT_FIXTURE_H
#define ORVU_TESTS_OUTPUT_OUTPUT_FIXTURE_H

#include <map>
#include <string>

#include "synth/synth_temp_dir.h"

class SmallDataset {
public:
    // An AVNIR-2 scene (or of the sensor named: "prism") of a few lines
    // written by orvu-synth under dir/name.
    SmallDataset(const TempDir& dir, const std::string& name, const std::string& sensor = "avnir2");
    const std::string& folder() const { return folder_; }
    // The folder's file with this prefix (VOL, LED, IMG-01, TRL, SUP).
    std::string File(const std::string& prefix) const;
    // Name -> bytes of every file in the folder, links not followed.
    std::map<std::string, std::string> Snapshot() const;

private:
    std::string folder_;
};

// Overwrites bytes of the leader's scene header, at an offset from the
// start of its sun angle field ("SUN EL..."): the scene ID is at +38 (16
// bytes), the sun elevation digits at +6 (3 bytes).
constexpr size_t kSceneIdFromSun = 38;
constexpr size_t kSunElevationFromSun = 6;
void PatchSceneHeader(const SmallDataset& dataset, size_t fromSun, const std::string& bytes);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

#endif
