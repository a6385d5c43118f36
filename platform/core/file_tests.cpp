// File tests: existence of a regular file, and the files of a directory
// whose names match a wildcard pattern.
//
// Matching ignores letter case on every platform, so that a dataset whose
// names were written in lower case is found as it would be on Windows.
#include <algorithm>
#include <string>
#include <vector>

#include "core/directory_entries.h"
#include "core/native_file.h"
#include "host/host_core.h"

namespace {

char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// '*' matches any run of characters, '?' any one character. Iterative with
// one backtrack point, so a long pattern cannot blow up.
bool Matches(const char16_t* name, const char16_t* pattern) {
    const char16_t* star = nullptr;
    const char16_t* resume = nullptr;
    while (*name != 0) {
        if (*pattern == u'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == u'?' || (*pattern != 0 && Fold(*pattern) == Fold(*name))) {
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
    auto fold = [](char16_t x, char16_t y) { return Fold(x) < Fold(y); };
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

}  // namespace

extern "C" int32_t PathExists(const char16_t* path, HostError** /*error*/) {
    return NativeEntryKind(path) == NativeEntry::RegularFile ? 1 : 0;
}

extern "C" NameList* ListFilesMatching(const char16_t* directory, const char16_t* pattern) {
    if (directory == nullptr || pattern == nullptr) return nullptr;
    try {
        std::vector<std::u16string> names;
        if (!ReadDirectoryNames(directory, &names)) return nullptr;
        std::sort(names.begin(), names.end(), NameOrder);
        std::u16string prefix = directory;
#ifdef _WIN32
        if (!EndsWithSeparator(prefix)) prefix += u'\\';
#else
        if (!EndsWithSeparator(prefix)) prefix += u'/';
#endif
        std::vector<std::u16string> paths;
        for (const std::u16string& name : names) {
            if (!Matches(name.c_str(), pattern)) continue;
            std::u16string path = prefix + name;
            if (NativeEntryKind(path.c_str()) == NativeEntry::RegularFile) paths.push_back(path);
        }
        return ToNameList(paths);
    } catch (...) {
        return nullptr;
    }
}
