#include "bridges/volume_of.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The set's name after a member's prefix ("IMG-01-", "IMG-", "LED-" ...),
// empty when the name is no member's.
std::string SetName(const std::string& name) {
    if (StartsWith(name, "IMG-") && name.size() > 7 && name[6] == '-') return name.substr(7);
    for (const char* prefix : {"IMG-", "LED-", "TRL-", "SUP-"})
        if (StartsWith(name, prefix)) return name.substr(4);
    return std::string();
}

bool OnlyVolumeIn(const fs::path& folder, std::string* volume, std::string* reason) {
    std::error_code error;
    int found = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().u8string();
        if (!StartsWith(name, "VOL-")) continue;
        *volume = it->path().u8string();
        ++found;
    }
    if (error) {
        *reason = "cannot list the folder " + folder.u8string();
        return false;
    }
    if (found != 1) {
        *reason = "the folder " + folder.u8string() + " holds " + std::to_string(found) +
                  " VOL- files, not one";
        return false;
    }
    return true;
}

}  // namespace

bool VolumeOf(const std::string& path, std::string* volume, std::string* reason) {
    const fs::path given = fs::u8path(path);
    std::error_code error;
    if (fs::is_directory(given, error)) return OnlyVolumeIn(given, volume, reason);
    const std::string set = SetName(given.filename().u8string());
    *volume = set.empty() ? path : (given.parent_path() / fs::u8path("VOL-" + set)).u8string();
    return true;
}
