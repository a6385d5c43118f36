#include "windows/windows_dataset.h"

#include <windows.h>

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "reliability/reliability_dataset.h"

namespace windows_test {

std::u16string Wide(const std::filesystem::path& path) {
    const std::wstring w = path.wstring();
    return std::u16string(w.begin(), w.end());
}

std::u16string Slashes(std::u16string path, char16_t from, char16_t to) {
    for (char16_t& c : path) {
        if (c == from) c = to;
    }
    return path;
}

// Listed with FindFirstFileW on the extended form, so that a folder longer
// than MAX_PATH is listed too.
std::filesystem::path VolumeIn(const std::filesystem::path& dir) {
    std::wstring pattern = L"\\\\?\\" + dir.wstring() + L"\\VOL-*";
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return dir / "VOL-missing";
    FindClose(find);
    return dir / entry.cFileName;
}

Answer Ask(const std::u16string& volume) {
    Answer a;
    a.exists = PathExists(volume.c_str(), nullptr);
    int32_t flag = -1;
    a.valid = orvuIsFileValid(volume.c_str(), nullptr, &flag);
    reliability::AskSupportAndExtract(volume, nullptr, &a);
    return a;
}

}  // namespace windows_test
