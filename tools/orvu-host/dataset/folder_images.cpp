/*
 * Puts into one sentence why a folder's IMG- entries do not match the number of image files its
 * volume describes. FolderImageProblem lists the folder once, keeps the names CountedAsImage
 * accepts, and sets aside those that OfThisScene rejects. The two lists then decide whether there
 * is anything to say and which names to give.
 */
#include "dataset/folder_images.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxNamed = 6;  // entries named in the reason; the rest counted

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualFolded(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

bool StartsFolded(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualFolded(text.substr(0, prefix.size()), prefix);
}

// As recognition counts: the name's last extension, letter case ignored.
bool CountedAsImage(const std::string& name) {
    if (!StartsFolded(name, "IMG-")) return false;
    // Only the last extension decides: "IMG-01-X.aux" is left out, but "IMG-01-X.aux.xml" ends in
    // xml and counts.
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    return !EqualFolded(extension, "aux") && !EqualFolded(extension, "rrd");
}

// "IMG-xx-<scene>" with the volume's scene part, no extension.
bool OfThisScene(const std::string& name, const std::string& scene) {
    return name.size() > 7 && name[6] == '-' && EqualFolded(name.substr(7), scene);
}

std::string SceneOf(const fs::path& volume) {
    // Drops four characters, the length of "VOL-". A shorter stem gives "", which no name matches,
    // so every image then counts as a stranger.
    const std::string stem = volume.stem().u8string();
    return stem.size() > 4 ? stem.substr(4) : std::string();
}

}  // namespace

std::string FolderImageProblem(const std::string& path, int32_t volumeCount) {
    const fs::path volume = fs::u8path(path);
    const std::string scene = SceneOf(volume);
    std::error_code ec;
    fs::path folder = volume.parent_path();
    if (folder.empty()) folder = ".";
    std::vector<std::string> counted, strangers;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        if (!CountedAsImage(name)) continue;
        counted.push_back(name);
        if (!OfThisScene(name, scene)) strangers.push_back(name);
    }
    // An error midway also ends the loop, and a partial count must not be reported.
    if (ec || int64_t(counted.size()) == int64_t(volumeCount)) return std::string();
    // Fewer, all of this scene: the reader names the files that are missing.
    if (strangers.empty() && int64_t(counted.size()) < int64_t(volumeCount)) return std::string();
    // Too many entries, yet all of this scene: name them all.
    if (strangers.empty()) strangers = counted;
    // Directory order is unspecified; sorting fixes which six names are shown.
    std::sort(strangers.begin(), strangers.end());
    std::string text = kFolderCountLead + std::to_string(counted.size()) +
                       " image files (IMG-*, of any extension but aux and rrd) where the volume describes " +
                       std::to_string(volumeCount);
    // Equal sizes alone would also fit a folder holding nothing but strangers, so the names are
    // tested again.
    const bool own = strangers.size() == counted.size() &&
                     std::all_of(strangers.begin(), strangers.end(), [&](const std::string& n) { return OfThisScene(n, scene); });
    text += own ? ": " : "; not this scene's: ";
    for (size_t i = 0; i < strangers.size() && i < kMaxNamed; ++i) text += (i > 0 ? ", " : "") + strangers[i];
    if (strangers.size() > kMaxNamed) text += " and " + std::to_string(strangers.size() - kMaxNamed) + " more";
    return text;
}
