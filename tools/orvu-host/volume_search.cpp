#include "volume_search.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The stem of a name that starts with "VOL" (any case) starts with it too,
// so only such names need IsVolumeFileName's full look.
bool HasVolumeFileStem(const fs::path::string_type& path) {
    size_t at = path.size();
    while (at > 0 && path[at - 1] != '/' && path[at - 1] != fs::path::preferred_separator) --at;
    if (path.size() < at + 3) return false;
    auto upper = [](auto c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    if (upper(path[at]) != 'V' || upper(path[at + 1]) != 'O' || upper(path[at + 2]) != 'L') return false;
    return IsVolumeFileName(fs::path(path));
}

struct Entry {
    fs::path path;
    bool folder = false;  // a real folder, never a link to one
    bool volume = false;
};

struct Walk {
    const VolumeSearch& search;
    const VolumeVisitor& visitor;
    size_t seen = 0;
    bool deepSkipped = false;
    bool complete = true;

    void Warn(const std::string& text) {
        complete = false;
        if (visitor.warning) visitor.warning(text);
    }

    // One folder's entries, sorted; false when the entry limit was hit.
    bool List(const fs::path& folder, std::vector<Entry>* entries) {
        std::error_code ec;
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            if (++seen > search.maxEntries) {
                Warn("stopped after " + std::to_string(search.maxEntries) +
                     " entries; what lies beyond was not searched");
                return false;
            }
            std::error_code kind;
            // Links to folders are not entered; a link to a volume file still counts.
            // The walk runs on the caller's thread and feeds every worker, so
            // an entry that is neither (most of a dataset's files) is passed
            // over without a copy of its path.
            const bool isFolder = !it->is_symlink(kind) && it->is_directory(kind);
            const bool isVolume = !isFolder && HasVolumeFileStem(it->path().native()) &&
                                it->is_regular_file(kind);
            if (isFolder || isVolume) entries->push_back(Entry{it->path(), isFolder, isVolume});
        }
        if (ec) Warn("cannot read " + folder.u8string() + ": " + ec.message());
        std::sort(entries->begin(), entries->end(),
                  [](const Entry& a, const Entry& b) { return a.path < b.path; });
        return true;
    }

    // Depth-first, siblings sorted: the order of fs::path comparison, which
    // goes element by element. False once the walk has to stop.
    bool Folder(const fs::path& folder, int depth) {
        std::vector<Entry> entries;
        if (!List(folder, &entries)) return false;
        for (const Entry& entry : entries) {
            if (entry.volume) {
                visitor.volume(entry.path);
            } else if (depth >= search.maxDepth) {
                deepSkipped = true;
            } else if (!Folder(entry.path, depth + 1)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

bool IsVolumeFileName(const fs::path& name) {
    const std::string stem = name.filename().stem().u8string();
    if (stem.size() < 3) return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return upper(stem[0]) == 'V' && upper(stem[1]) == 'O' && upper(stem[2]) == 'L';
}

bool WalkVolumeFiles(const fs::path& root, const VolumeSearch& search,
                     const VolumeVisitor& visitor) {
    Walk walk{search, visitor};
    std::error_code ec;
    fs::directory_iterator probe(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        walk.Warn("cannot read " + root.u8string() + ": " + ec.message());
        return false;
    }
    walk.Folder(root, 0);
    if (walk.deepSkipped) {
        walk.Warn("folders below depth " + std::to_string(search.maxDepth) +
                  " were not searched");
    }
    return walk.complete;
}

VolumeSearchResult FindVolumeFiles(const fs::path& root, const VolumeSearch& search) {
    VolumeSearchResult result;
    VolumeVisitor visitor;
    visitor.volume = [&result](const fs::path& path) { result.volumes.push_back(path); };
    visitor.warning = [&result](const std::string& text) { result.warnings.push_back(text); };
    result.complete = WalkVolumeFiles(root, search, visitor);
    return result;
}
