#include "dataset_files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The scene part of a volume name: "VOL-ALPSMN010002500-O1B1___N" gives
// "ALPSMN010002500-O1B1___N"; "" when the name has no prefix to drop.
std::string SceneNameOf(const std::string& fileName) {
    const size_t dash = fileName.find('-');
    if (dash == std::string::npos || dash + 1 >= fileName.size()) return "";
    return fileName.substr(dash + 1);
}

}  // namespace

std::vector<std::string> DatasetFiles(const std::string& volumePath) {
    std::vector<std::string> files{volumePath};
    const fs::path volume = fs::u8path(volumePath);
    const std::string scene = SceneNameOf(volume.filename().u8string());
    if (scene.empty()) return files;
    fs::path folder = volume.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // Bounded: a folder of a million files is not searched to the end.
    for (int seen = 0; !ec && it != end && seen < 100000; it.increment(ec), ++seen) {
        const std::string name = it->path().filename().u8string();
        if (name.find(scene) != std::string::npos) files.push_back(it->path().u8string());
    }
    return files;
}

std::vector<std::string> CommandInputs(const std::string& volumePath, const std::string& pluginPath) {
    std::vector<std::string> inputs = DatasetFiles(volumePath);
    if (!pluginPath.empty()) inputs.push_back(pluginPath);
    return inputs;
}
