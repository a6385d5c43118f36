#include "batch/volume_search.h"

#include <algorithm>
#include <system_error>

#if !defined(_WIN32)
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    fs::path::string_type name;
    bool folder = false;  // a real folder, never a link to one
    bool volume = false;
    const char* strange = nullptr;  // named as a volume file but none: what it is instead
};

bool ByName(const Entry& a, const Entry& b) { return a.name < b.name; }

#if !defined(_WIN32)
// One folder open on the current branch. The walk runs on the caller's
// thread and feeds every worker, so at 8 workers it is the busiest thread:
// each folder is opened from its parent's descriptor (one name to look up,
// not the whole path) and read with readdir, which gives each entry's type
// without a stat, and no path is made for an entry that is neither a folder
// nor a volume file.
class OpenFolder {
public:
    // `follow` only for the root, which may itself be a link to a folder.
    OpenFolder(int parent, const char* name, bool follow = false) {
        fd_ = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        error_ = fd_ < 0 ? errno : 0;
        if (fd_ >= 0) {
            dir_ = fdopendir(fd_);
            if (dir_ == nullptr) {
                error_ = errno;
                close(fd_);
                fd_ = -1;
            }
        }
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder() {
        if (dir_ != nullptr) closedir(dir_);
    }
    int fd() const { return fd_; }
    DIR* dir() const { return dir_; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    DIR* dir_ = nullptr;
    int error_ = 0;
};

// What an entry is, from its directory entry where the file system says.
void Classify(int folder, const dirent& d, Entry* entry) {
    unsigned char type = d.d_type;
    struct stat st;
    if (type == DT_UNKNOWN && fstatat(folder, d.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISDIR(st.st_mode)   ? DT_DIR
               : S_ISLNK(st.st_mode) ? DT_LNK
               : S_ISREG(st.st_mode) ? DT_REG
                                     : DT_UNKNOWN;
    }
    // Links to folders are not entered; a link to a volume file still counts.
    entry->folder = type == DT_DIR;
    if (entry->folder || !HasVolumeFileStem(entry->name)) return;
    const bool target = type == DT_LNK && fstatat(folder, d.d_name, &st, 0) == 0;
    entry->volume = type == DT_REG || (target && S_ISREG(st.st_mode));
    if (entry->volume) return;
    // Named as a volume file, but none: told, never passed over in silence.
    if (type == DT_LNK) {
        entry->strange = target ? "a link to something other than a file" : "a link that leads nowhere or into a loop";
    } else if (type == DT_FIFO) {
        entry->strange = "a FIFO";
    } else if (type == DT_CHR || type == DT_BLK) {
        entry->strange = "a device";
    } else if (type == DT_SOCK) {
        entry->strange = "a socket";
    } else {
        entry->strange = "not a regular file";
    }
}
#endif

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
    // An entry the search could not check, though the walk goes on.
    void Tell(const std::string& text) {
        if (visitor.warning) visitor.warning(text);
    }
    void PassOver(const fs::path& path, const char* what) {
        Tell("cannot check " + path.u8string() + ": named as a volume file, but " + what);
    }
    void CannotRead(const fs::path& folder, const std::error_code& ec) {
        Warn("cannot read " + folder.u8string() + ": " + ec.message());
    }
    // False (and a warning) once the entry limit is passed.
    bool Count() {
        if (++seen <= search.maxEntries) return true;
        Warn("stopped after " + std::to_string(search.maxEntries) +
             " entries; what lies beyond was not searched");
        return false;
    }

#if defined(_WIN32)
    // One folder's folders and volume files, sorted; false when the entry
    // limit was hit.
    bool List(const fs::path& folder, std::vector<Entry>* entries) {
        std::error_code ec;
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            if (!Count()) return false;
            std::error_code kind;
            const bool isFolder = !it->is_symlink(kind) && it->is_directory(kind);
            const bool isVolume = !isFolder && HasVolumeFileStem(it->path().native()) &&
                                  it->is_regular_file(kind);
            if (isFolder || isVolume) {
                entries->push_back(Entry{it->path().filename().native(), isFolder, isVolume});
            } else if (HasVolumeFileStem(it->path().native())) {
                PassOver(it->path(), "not a regular file");
            }
        }
        if (ec) CannotRead(folder, ec);
        std::sort(entries->begin(), entries->end(), ByName);
        return true;
    }

    // Depth-first, siblings sorted: the order of fs::path comparison, which
    // goes element by element. False once the walk has to stop.
    bool Folder(const fs::path& folder, int depth) {
        std::vector<Entry> entries;
        if (!List(folder, &entries)) return false;
        for (const Entry& entry : entries) {
            if (entry.volume) {
                visitor.volume(folder / entry.name);
            } else if (depth >= search.maxDepth) {
                deepSkipped = true;
            } else if (!Folder(folder / entry.name, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    bool Root(const fs::path& root) {
        std::error_code ec;
        fs::directory_iterator probe(root, fs::directory_options::skip_permission_denied, ec);
        if (ec) {
            CannotRead(root, ec);
            return false;
        }
        Folder(root, 0);
        return true;
    }
#else
    bool List(const fs::path& folder, const OpenFolder& open, std::vector<Entry>* entries) {
        errno = 0;
        while (const dirent* d = readdir(open.dir())) {
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            if (!Count()) return false;
            Entry entry{d->d_name};
            Classify(open.fd(), *d, &entry);
            if (entry.folder || entry.volume || entry.strange != nullptr) entries->push_back(std::move(entry));
            errno = 0;
        }
        if (errno != 0) CannotRead(folder, std::error_code(errno, std::generic_category()));
        std::sort(entries->begin(), entries->end(), ByName);
        return true;
    }

    // A folder that cannot be read (no permission among the rest) is told:
    // what it holds was not checked.
    bool Folder(const fs::path& folder, const OpenFolder& open, int depth) {
        if (open.dir() == nullptr) {
            CannotRead(folder, std::error_code(open.error(), std::generic_category()));
            return true;
        }
        std::vector<Entry> entries;
        if (!List(folder, open, &entries)) return false;
        for (const Entry& entry : entries) {
            if (entry.volume) {
                visitor.volume(folder / entry.name);
            } else if (entry.strange != nullptr) {
                PassOver(folder / entry.name, entry.strange);
            } else if (depth >= search.maxDepth) {
                deepSkipped = true;
            } else if (!Folder(folder / entry.name, OpenFolder(open.fd(), entry.name.c_str()),
                               depth + 1)) {
                return false;
            }
        }
        return true;
    }

    bool Root(const fs::path& root) {
        const OpenFolder open(AT_FDCWD, root.c_str(), true);
        if (open.dir() == nullptr) {
            CannotRead(root, std::error_code(open.error(), std::generic_category()));
            return false;
        }
        Folder(root, open, 0);
        return true;
    }
#endif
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
    if (!walk.Root(root)) return false;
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
