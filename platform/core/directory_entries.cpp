// Directory listing: FindFirstFileW on Windows, opendir/readdir elsewhere.
#include "core/directory_entries.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace {
bool IsDotEntry(const std::u16string& name) { return name == u"." || name == u".."; }
}  // namespace

#ifdef _WIN32

bool ReadDirectoryEntries(const char16_t* directory, std::vector<DirectoryEntry>* entries) {
    std::u16string pattern = directory;
    if (pattern.empty()) pattern = u".";
    if (pattern.back() != u'\\' && pattern.back() != u'/') pattern += u'\\';
    pattern += u'*';
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(reinterpret_cast<const wchar_t*>(pattern.c_str()), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        DirectoryEntry entry;
        entry.name = reinterpret_cast<const char16_t*>(found.cFileName);
        if (IsDotEntry(entry.name)) continue;
        // A reparse point (a link) is judged by its target, as a stat would.
        entry.kindKnown = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
        entry.kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                         ? NativeEntry::Directory
                         : NativeEntry::RegularFile;
        entries->push_back(std::move(entry));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return true;
}

#else

void KindFromDirentType(unsigned char type, DirectoryEntry* entry) {
    entry->kindKnown = true;
    switch (type) {
        case DT_REG: entry->kind = NativeEntry::RegularFile; break;
        case DT_DIR: entry->kind = NativeEntry::Directory; break;
        case DT_LNK:      // followed, as stat follows it
        case DT_UNKNOWN:  // the file system does not say
            entry->kindKnown = false;
            break;
        default: entry->kind = NativeEntry::Other; break;
    }
}

bool ReadDirectoryEntries(const char16_t* directory, std::vector<DirectoryEntry>* entries) {
    std::string native;
    if (!WideToUtf8(directory, &native)) return false;
    if (native.empty()) native = ".";
    DIR* dir = ::opendir(native.c_str());
    if (dir == nullptr) return false;
    try {
        while (const dirent* found = ::readdir(dir)) {
            DirectoryEntry entry;
            if (!Utf8ToWide(found->d_name, &entry.name) || IsDotEntry(entry.name)) continue;
            KindFromDirentType(found->d_type, &entry);
            entries->push_back(std::move(entry));
        }
    } catch (...) {
        ::closedir(dir);
        throw;
    }
    ::closedir(dir);
    return true;
}

#endif

bool ReadDirectoryNames(const char16_t* directory, std::vector<std::u16string>* names) {
    std::vector<DirectoryEntry> entries;
    if (!ReadDirectoryEntries(directory, &entries)) return false;
    names->reserve(names->size() + entries.size());
    for (DirectoryEntry& entry : entries) names->push_back(std::move(entry.name));
    return true;
}

NativeEntry EntryKind(const std::u16string& directory, const DirectoryEntry& entry) {
    if (entry.kindKnown) return entry.kind;
    return NativeEntryKind((directory + entry.name).c_str());
}
