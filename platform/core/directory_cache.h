// The listing of the directory this thread read last, kept for the lookups
// that follow it: one host pass asks about the same directory several times (a
// sibling's existence in another letter case, the image files, the files
// of the set), and a scan costs five system calls where checking that the
// directory is unchanged costs one.
//
// A kept listing is used only while the directory's identity and change
// times are those it was read with, and only when the directory had
// already been unchanged for a few seconds when it was read: a change made
// within the file system's timestamp granularity after the scan would
// otherwise go unseen. A directory changed just before is read afresh
// every time.
#ifndef ORVU_PLATFORM_DIRECTORY_CACHE_H
#define ORVU_PLATFORM_DIRECTORY_CACHE_H

#include <memory>
#include <string>
#include <vector>

#include "core/directory_entries.h"

struct DirectoryListing {
    std::u16string directory;             // as asked for
    std::vector<DirectoryEntry> entries;  // in the order the system gives them
};

// The entries of directory, from the kept listing when it still holds,
// else read now (and kept). Null when the directory cannot be read. May
// throw std::bad_alloc. Safe from several threads: each keeps its own.
ORVU_PLATFORM_API std::shared_ptr<const DirectoryListing> ListDirectory(const std::u16string& directory);

// Whether this thread keeps a listing of exactly this directory; costs no
// system call.
ORVU_PLATFORM_API bool HoldsListing(const std::u16string& directory);

// The entry named name, the exact spelling first, else of those that
// differ from it in letter case alone the first in code-unit order; null
// when none.
ORVU_PLATFORM_API const DirectoryEntry* FindEntryIgnoringCase(const DirectoryListing& listing,
                                                              const std::u16string& name);

#endif
