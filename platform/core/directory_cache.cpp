// The kept directory listing and the check that it still holds.
#include "core/directory_cache.h"

#include <atomic>

#include "core/ascii_case.h"
#include "core/directory_cache_testing.h"
#include "core/native_file.h"

#if defined(__linux__)
#include <dirent.h>  // DT_* and struct dirent64, the layout getdents64 fills
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#define ORVU_KEEP_LISTINGS 1
#endif

namespace {

#ifdef ORVU_KEEP_LISTINGS

// Longer than any file system's timestamp step (FAT's is 2 s).
constexpr int64_t kSettledNanoseconds = 3'000'000'000;
std::atomic<int64_t> g_settle{kSettledNanoseconds};

struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && modified == o.modified && changed == o.changed;
    }
};

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

Stamp StampOf(const struct stat& info) {
    return Stamp{info.st_dev, info.st_ino, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

struct Kept {
    std::shared_ptr<const DirectoryListing> listing;
    Stamp stamp;
};

// Per thread: the batch check reads datasets in different folders on
// several threads at once, and one listing shared by all of them was
// replaced by each worker in turn, its lock and its reference count a
// cache line every lookup fought over. A thread's lookups follow its own
// last scan.
thread_local Kept g_kept;

// One open, one fstat for the stamp, the entries in as few reads as the
// system allows, one close: what opendir and readdir make, with the stamp
// taken from the same open directory.
bool Scan(const std::string& native, DirectoryListing* out, Stamp* stamp, bool* settled) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0;
    alignas(8) char buffer[32768];
    while (ok) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (long at = 0; at < got;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            DirectoryEntry entry;
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
            if (!Utf8ToWide(d->d_name, &entry.name)) continue;
            KindFromDirentType(d->d_type, &entry);
            out->entries.push_back(std::move(entry));
        }
    }
    ::close(fd);
    if (!ok) return false;
    *stamp = StampOf(info);
    const int64_t settle = g_settle.load();
    *settled = Nanoseconds(now) - stamp->changed >= settle &&
               Nanoseconds(now) - stamp->modified >= settle;
    return true;
}

std::shared_ptr<const DirectoryListing> KeptIfUnchanged(const std::u16string& directory,
                                                        const std::string& native) {
    if (g_kept.listing == nullptr || g_kept.listing->directory != directory) return nullptr;
    struct stat info;
    if (::stat(native.c_str(), &info) != 0 || !(StampOf(info) == g_kept.stamp)) return nullptr;
    return g_kept.listing;
}

#endif

}  // namespace

std::shared_ptr<const DirectoryListing> ListDirectory(const std::u16string& directory) {
#ifdef ORVU_KEEP_LISTINGS
    std::string native;
    if (!WideToUtf8(directory.c_str(), &native)) return nullptr;
    if (native.empty()) native = ".";
    if (auto kept = KeptIfUnchanged(directory, native)) return kept;
    auto listing = std::make_shared<DirectoryListing>();
    listing->directory = directory;
    Stamp stamp;
    bool settled = false;
    if (!Scan(native, listing.get(), &stamp, &settled)) return nullptr;
    if (settled) {
        g_kept = Kept{listing, stamp};
    } else if (g_kept.listing != nullptr && g_kept.listing->directory == directory) {
        g_kept = Kept{};  // an older listing of a directory now changing
    }
    return listing;
#else
    auto listing = std::make_shared<DirectoryListing>();
    listing->directory = directory;
    if (!ReadDirectoryEntries(directory.c_str(), &listing->entries)) return nullptr;
    return listing;
#endif
}

void SetListingSettleTimeForTesting(int64_t nanoseconds) {
#ifdef ORVU_KEEP_LISTINGS
    g_settle.store(nanoseconds < 0 ? kSettledNanoseconds : nanoseconds);
    g_kept = Kept{};
#else
    (void)nanoseconds;
#endif
}

bool HoldsListing(const std::u16string& directory) {
#ifdef ORVU_KEEP_LISTINGS
    return g_kept.listing != nullptr && g_kept.listing->directory == directory;
#else
    (void)directory;
    return false;
#endif
}

const DirectoryEntry* FindEntryIgnoringCase(const DirectoryListing& listing,
                                            const std::u16string& name) {
    const DirectoryEntry* folded = nullptr;
    for (const DirectoryEntry& entry : listing.entries) {
        if (entry.name.size() != name.size()) continue;
        if (entry.name == name) return &entry;
        // Of several spellings the first in code-unit order, whatever order
        // the directory lists them in.
        if (folded != nullptr && !(entry.name < folded->name)) continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i) same = AsciiLower(entry.name[i]) == AsciiLower(name[i]);
        if (same) folded = &entry;
    }
    return folded;
}
