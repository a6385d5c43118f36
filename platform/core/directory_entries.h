// Names of the entries of one directory, read through the native API.
#ifndef ORVU_PLATFORM_DIRECTORY_ENTRIES_H
#define ORVU_PLATFORM_DIRECTORY_ENTRIES_H

#include <string>
#include <vector>

#include "core/native_file.h"

// One entry as the listing gives it. The listing tells most kinds for
// free; kindKnown is false where it cannot (a symbolic link, whose target
// decides, or a file system that leaves the type out), and then the caller
// asks NativeEntryKind.
struct DirectoryEntry {
    std::u16string name;
    NativeEntry kind = NativeEntry::Other;
    bool kindKnown = false;
};

// Every entry name except "." and ".."; names the wide form cannot carry
// are left out. False when the directory cannot be read. May throw
// std::bad_alloc.
bool ReadDirectoryNames(const char16_t* directory, std::vector<std::u16string>* names);
bool ReadDirectoryEntries(const char16_t* directory, std::vector<DirectoryEntry>* entries);

#ifndef _WIN32
// The kind a POSIX listing's d_type tells (not for a link or DT_UNKNOWN).
void KindFromDirentType(unsigned char type, DirectoryEntry* entry);
#endif

// The entry's kind, from the listing when it told it, else from the file
// system (directory + name).
ORVU_PLATFORM_API NativeEntry EntryKind(const std::u16string& directory, const DirectoryEntry& entry);

#endif
