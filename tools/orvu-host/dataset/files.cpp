#include "dataset/files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// ASCII letters folded, as the reader compares the dataset's names.
std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The scene part of a volume name: "VOL-ALPSMN010002500-O1B1___F" gives
// "ALPSMN010002500-O1B1___F"; "" when the name has no prefix to drop.
std::string SceneNameOf(const std::string& fileName) {
    const size_t dash = fileName.find('-');
    if (dash == std::string::npos || dash + 1 >= fileName.size()) return "";
    return fileName.substr(dash + 1);
}

}  // namespace

std::vector<std::string> DatasetFiles(const std::string& volumePath) {
    std::vector<std::string> files{volumePath};
    const fs::path volume = fs::u8path(volumePath);
    const std::string scene = Folded(SceneNameOf(volume.filename().u8string()));
    if (scene.empty()) return files;
    fs::path folder = volume.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // Bounded: a folder of a million files is not searched to the end.
    for (int seen = 0; !ec && it != end && seen < 100000; it.increment(ec), ++seen) {
        const std::string name = Folded(it->path().filename().u8string());
        if (name.find(scene) != std::string::npos) files.push_back(it->path().u8string());
    }
    return files;
}

std::vector<std::string> CommandInputs(const std::string& volumePath, const std::string& pluginPath) {
    std::vector<std::string> inputs = DatasetFiles(volumePath);
    if (pluginPath.empty()) return inputs;
    inputs.push_back(pluginPath);
    // The module reads its window scripts from its own folder.
    fs::path folder = fs::u8path(pluginPath).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (int seen = 0; !ec && it != end && seen < 100000; it.increment(ec), ++seen) {
        if (it->path().extension() == ".tgs") inputs.push_back(it->path().u8string());
    }
    return inputs;
}
