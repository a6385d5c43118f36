// File tests: existence of a regular file, and the files of a directory
// whose names match a wildcard pattern.
//
// Matching ignores letter case on every platform, so that a dataset whose
// names were written in lower case is found as it would be on Windows.
#include <algorithm>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/ascii_case.h"
#include "core/directory_entries.h"
#include "core/native_file.h"
#include "host/host_core.h"

namespace {

// '*' matches any run of characters, '?' any one character. Iterative with
// one backtrack point, so a long pattern cannot blow up.
bool Matches(const char16_t* name, const char16_t* pattern) {
    const char16_t* star = nullptr;
    const char16_t* resume = nullptr;
    while (*name != 0) {
        if (*pattern == u'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == u'?' ||
                   (*pattern != 0 && AsciiLower(*pattern) == AsciiLower(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == u'*') ++pattern;
    return *pattern == 0;
}

bool EndsWithSeparator(const std::u16string& directory) {
    if (directory.empty()) return true;  // names stay relative
    char16_t last = directory.back();
#ifdef _WIN32
    return last == u'\\' || last == u'/';
#else
    return last == u'/';
#endif
}

// Letter case is folded first, so the order is the same on every platform;
// names that differ only in case keep a fixed order among themselves.
bool NameOrder(const std::u16string& a, const std::u16string& b) {
    auto fold = [](char16_t x, char16_t y) { return AsciiLower(x) < AsciiLower(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), fold)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), fold)) return false;
    return a < b;
}

NameList* ToNameList(const std::vector<std::u16string>& paths) {
    NameList* list = nullptr;
    for (const std::u16string& path : paths) {
        HostError* error = nullptr;
        NameList* grown = NameListAppend(list, path.c_str(), &error);
        if (error != nullptr) {
            ErrorDispose(&error);
            NameListFree(grown, nullptr);
            return nullptr;  // a partial listing would mislead its reader
        }
        list = grown;
    }
    return list;
}

#ifndef _WIN32
// POSIX file systems tell letter case apart, while dataset names are formed
// with upper-case kinds ("VOL-", "LED-") and media written on Windows carry
// them in any case. Only when the exact name is missing is the directory
// scanned once for a regular file whose name differs in letter case alone.
// Of several such files the first in code-unit order is taken, so the
// answer does not depend on the order the directory lists them in.
bool RegularFileIgnoringCase(const char16_t* path, std::u16string* found) {
    std::u16string full = path;
    size_t slash = full.rfind(u'/');
    std::u16string directory = slash == std::u16string::npos ? u"" : full.substr(0, slash + 1);
    std::u16string name = slash == std::u16string::npos ? full : full.substr(slash + 1);
    if (name.empty()) return false;
    std::vector<DirectoryEntry> entries;
    if (!ReadDirectoryEntries(directory.c_str(), &entries)) return false;
    bool any = false;
    std::u16string best;
    for (const DirectoryEntry& entry : entries) {
        const std::u16string& candidate = entry.name;
        if (candidate.size() != name.size()) continue;
        if (!std::equal(candidate.begin(), candidate.end(), name.begin(),
                        [](char16_t a, char16_t b) { return AsciiLower(a) == AsciiLower(b); }))
            continue;
        if (any && !(candidate < best)) continue;
        // The listing's entry type spares a stat of each candidate.
        if (EntryKind(directory, entry) != NativeEntry::RegularFile) continue;
        best = candidate;
        any = true;
    }
    if (any && found != nullptr) *found = directory + best;
    return any;
}
#endif

#ifdef _WIN32
// A case-blind file system opens the file whatever the letter case asked
// for; its directory entry holds the name as written on disk, which is the
// one callers should show and pass on. Only a spelling that differs in
// ASCII letter case alone is taken: a short (8.3) alias or a name folded
// beyond ASCII keeps the spelling asked for.
bool SpelledAsOnDisk(const char16_t* path, std::u16string* found) {
    const std::u16string full = path;
    const size_t cut = full.find_last_of(u"\\/");
    const size_t start = cut == std::u16string::npos ? 0 : cut + 1;
    const std::u16string name = full.substr(start);
    // Wildcards would make the lookup a search; no file name holds them.
    if (name.empty() || name.find_first_of(u"*?") != std::u16string::npos) return false;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(reinterpret_cast<const wchar_t*>(path), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    const std::u16string disk(reinterpret_cast<const char16_t*>(entry.cFileName));
    if (disk.size() != name.size() ||
        !std::equal(disk.begin(), disk.end(), name.begin(),
                    [](char16_t a, char16_t b) { return AsciiLower(a) == AsciiLower(b); }))
        return false;
    *found = full.substr(0, start) + disk;
    return true;
}
#endif

}  // namespace

extern "C" int32_t PathExists(const char16_t* path, HostError** /*error*/) {
    if (path == nullptr) return 0;
    NativeEntry kind = NativeEntryKind(path);
    if (kind == NativeEntry::RegularFile) return 1;
#ifndef _WIN32
    try {
        if (kind == NativeEntry::Missing && RegularFileIgnoringCase(path, nullptr)) return 1;
    } catch (...) {
        return 0;
    }
#endif
    return 0;
}

extern "C" char16_t* PathAsOnDisk(const char16_t* path, HostError** error) {
    if (path == nullptr) return nullptr;
    try {
        std::u16string found;
        const NativeEntry kind = NativeEntryKind(path);
        if (kind == NativeEntry::RegularFile) {
            found = path;  // POSIX: found as spelled, so that is the spelling on disk
#ifdef _WIN32
            SpelledAsOnDisk(path, &found);  // found in any case: the one on disk
#endif
#ifndef _WIN32
        } else if (kind != NativeEntry::Missing || !RegularFileIgnoringCase(path, &found)) {
            return nullptr;
#else
        } else {
            return nullptr;
#endif
        }
        char16_t* copy = WideDup(found.c_str());
        if (copy != nullptr) return copy;
    } catch (...) {
    }
    // A report already in the holder becomes the cause, as a chain is built.
    if (error != nullptr) *error = ErrorNew(u"PathAsOnDisk", 1, 2, *error, u"out of memory");
    return nullptr;
}

extern "C" NameList* ListFilesMatching(const char16_t* directory, const char16_t* pattern) {
    if (directory == nullptr || pattern == nullptr) return nullptr;
    try {
        std::vector<DirectoryEntry> listing;
        if (!ReadDirectoryEntries(directory, &listing)) return nullptr;
        // Matching first: in a directory of many files only the few that
        // match are sorted.
        std::vector<DirectoryEntry> entries;
        for (const DirectoryEntry& entry : listing) {
            if (Matches(entry.name.c_str(), pattern)) entries.push_back(entry);
        }
        std::sort(entries.begin(), entries.end(),
                  [](const DirectoryEntry& a, const DirectoryEntry& b) { return NameOrder(a.name, b.name); });
        std::u16string prefix = directory;
#ifdef _WIN32
        if (!EndsWithSeparator(prefix)) prefix += u'\\';
#else
        if (!EndsWithSeparator(prefix)) prefix += u'/';
#endif
        // The listing's own entry types spare a stat of each match.
        std::vector<std::u16string> paths;
        for (const DirectoryEntry& entry : entries) {
            if (EntryKind(prefix, entry) == NativeEntry::RegularFile) paths.push_back(prefix + entry.name);
        }
        return ToNameList(paths);
    } catch (...) {
        return nullptr;
    }
}
