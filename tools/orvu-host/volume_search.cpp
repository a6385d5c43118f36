#include "volume_search.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

bool IsVolumeFileName(const fs::path& name) {
    const std::string stem = name.filename().stem().u8string();
    if (stem.size() < 3) return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return upper(stem[0]) == 'V' && upper(stem[1]) == 'O' && upper(stem[2]) == 'L';
}

VolumeSearchResult FindVolumeFiles(const fs::path& root, const VolumeSearch& search) {
    VolumeSearchResult result;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        result.warnings.push_back("cannot read " + root.u8string() + ": " + ec.message());
        result.complete = false;
        return result;
    }
    size_t seen = 0;
    bool deepSkipped = false;
    const fs::recursive_directory_iterator end;
    while (it != end) {
        if (++seen > search.maxEntries) {
            result.warnings.push_back("stopped after " + std::to_string(search.maxEntries) +
                                      " entries; what lies beyond was not searched");
            result.complete = false;
            break;
        }
        const fs::directory_entry& entry = *it;
        std::error_code kind;
        // Links to folders are not entered (the iterator does not follow
        // them); a link to a volume file still counts.
        const bool link = entry.is_symlink(kind);
        if (!link && entry.is_directory(kind)) {
            if (it.depth() >= search.maxDepth) {
                it.disable_recursion_pending();
                deepSkipped = true;
            }
        } else if (entry.is_regular_file(kind) && IsVolumeFileName(entry.path())) {
            result.volumes.push_back(entry.path());
        }
        it.increment(ec);
        if (ec) {
            result.warnings.push_back("cannot read below " + root.u8string() + ": " + ec.message());
            result.complete = false;
            break;
        }
    }
    if (deepSkipped) {
        result.warnings.push_back("folders below depth " + std::to_string(search.maxDepth) +
                                  " were not searched");
        result.complete = false;
    }
    std::sort(result.volumes.begin(), result.volumes.end());
    return result;
}

