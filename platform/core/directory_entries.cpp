// Directory listing: FindFirstFileW on Windows, opendir/readdir elsewhere.
#include "core/directory_entries.h"

#include "core/native_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace {
bool IsDotEntry(const std::u16string& name) { return name == u"." || name == u".."; }
}  // namespace

#ifdef _WIN32

bool ReadDirectoryNames(const char16_t* directory, std::vector<std::u16string>* names) {
    std::u16string pattern = directory;
    if (pattern.empty()) pattern = u".";
    if (pattern.back() != u'\\' && pattern.back() != u'/') pattern += u'\\';
    pattern += u'*';
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(reinterpret_cast<const wchar_t*>(pattern.c_str()), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        std::u16string name(reinterpret_cast<const char16_t*>(entry.cFileName));
        if (!IsDotEntry(name)) names->push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return true;
}

#else

bool ReadDirectoryNames(const char16_t* directory, std::vector<std::u16string>* names) {
    std::string native;
    if (!WideToUtf8(directory, &native)) return false;
    if (native.empty()) native = ".";
    DIR* dir = ::opendir(native.c_str());
    if (dir == nullptr) return false;
    try {
        while (const dirent* entry = ::readdir(dir)) {
            std::u16string name;
            if (Utf8ToWide(entry->d_name, &name) && !IsDotEntry(name)) names->push_back(name);
        }
    } catch (...) {
        ::closedir(dir);
        throw;
    }
    ::closedir(dir);
    return true;
}

#endif
