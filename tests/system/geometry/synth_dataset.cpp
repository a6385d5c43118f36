#include "geometry/synth_dataset.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/shell_command.h"

std::string BinDir() {
    const char* dir = std::getenv("ORVU_BIN_DIR");
    return dir != nullptr ? dir : ".";
}

SynthDataset::~SynthDataset() {
    if (dir_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

bool SynthDataset::Write(const std::string& arguments, std::string* error) {
    char pattern[] = "/tmp/orvu-geometry-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        *error = "cannot make a temporary folder";
        return false;
    }
    dir_ = pattern;
    const std::string command =
        ProgramWord(BinDir(), "orvu-synth") + " --out " + ShellWord(dir_) + " " + arguments;
    FILE* pipe = popen(ShellLine(command).c_str(), "r");
    if (pipe == nullptr) {
        *error = "cannot run " + command;
        return false;
    }
    char line[4096];
    // The writer lists the files written, the volume file first.
    if (std::fgets(line, sizeof(line), pipe) != nullptr) volume_ = line;
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
    }
    const int status = pclose(pipe);
    while (!volume_.empty() && (volume_.back() == '\n' || volume_.back() == '\r')) volume_.pop_back();
    if (status != 0 || volume_.empty()) {
        *error = "orvu-synth failed: " + command;
        return false;
    }
    std::ifstream truthFile(dir_ + "/truth.json");
    truth_ = nlohmann::json::parse(truthFile, nullptr, false);
    if (truth_.is_discarded()) {
        *error = "no readable truth.json in " + dir_;
        return false;
    }
    return true;
}
