// A dataset written by orvu-synth into a fresh temporary folder, with the
// writer's truth file; the folder goes when the object does.
#ifndef ORVU_TESTS_GEOMETRY_SYNTH_DATASET_H
#define ORVU_TESTS_GEOMETRY_SYNTH_DATASET_H

#include <string>

#include <nlohmann/json.hpp>

class SynthDataset {
public:
    SynthDataset() = default;
    ~SynthDataset();
    SynthDataset(const SynthDataset&) = delete;
    SynthDataset& operator=(const SynthDataset&) = delete;

    // Runs "orvu-synth --out DIR <arguments>"; false with a reason.
    bool Write(const std::string& arguments, std::string* error);

    const std::string& volume() const { return volume_; }
    const nlohmann::json& truth() const { return truth_; }

private:
    std::string dir_;
    std::string volume_;
    nlohmann::json truth_;
};

// The folder of the built programs (ORVU_BIN_DIR).
std::string BinDir();

#endif
