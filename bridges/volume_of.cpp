#include "bridges/volume_of.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Products are also found with their names in lower case.
bool StartsWith(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != prefix[i]) return false;
    }
    return true;
}

// The volume's name for a member's ("IMG-01-", "IMG-", "LED-" ... and the
// set's name), in the member's letter case; empty when it is no member's.
std::string VolumeName(const std::string& name) {
    const std::string vol = name.size() > 0 && name[0] >= 'a' && name[0] <= 'z' ? "vol-" : "VOL-";
    if (StartsWith(name, "IMG-") && name.size() > 7 && name[6] == '-') return vol + name.substr(7);
    for (const char* prefix : {"IMG-", "LED-", "TRL-", "SUP-"})
        if (StartsWith(name, prefix)) return vol + name.substr(4);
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
    const std::string named = VolumeName(given.filename().u8string());
    *volume = named.empty() ? path : (given.parent_path() / fs::u8path(named)).u8string();
    return true;
}
