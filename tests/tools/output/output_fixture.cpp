#include "output/output_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/host_runner.h"

namespace fs = std::filesystem;

SmallDataset::SmallDataset(const TempDir& dir, const std::string& name, const std::string& sensor)
    : folder_((fs::path(dir.path()) / name).string()) {
    const HostRun made =
        RunTool("orvu-synth", "--sensor " + sensor + " --lines 40 --out " + Quote(folder_));
    if (made.exitCode != 0) throw std::runtime_error("orvu-synth failed: " + made.err);
    fs::remove(fs::path(folder_) / "truth.json");
}

std::string SmallDataset::File(const std::string& prefix) const {
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.path().filename().string().rfind(prefix + "-", 0) == 0) return entry.path().string();
    }
    throw std::runtime_error("no " + prefix + " file in " + folder_);
}

std::map<std::string, std::string> SmallDataset::Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        const std::string name = entry.path().filename().string();
        files[name] = entry.is_symlink() ? "link to " + fs::read_symlink(entry.path()).string()
                                         : ReadBytes(entry.path().string());
    }
    return files;
}

void PatchSceneHeader(const SmallDataset& dataset, size_t fromSun, const std::string& bytes) {
    const std::string path = dataset.File("LED");
    std::string leader = ReadBytes(path);
    const size_t sun = leader.find("SUN EL");
    if (sun == std::string::npos || sun + fromSun + bytes.size() > leader.size()) {
        throw std::runtime_error("no sun angle field in " + path);
    }
    leader.replace(sun + fromSun, bytes.size(), bytes);
    WriteBytes(path, leader);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
