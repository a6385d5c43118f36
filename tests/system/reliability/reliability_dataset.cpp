#include "reliability/reliability_dataset.h"

#include <stdlib.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/native_file.h"
#include "synth_dataset.h"
#include "synth_time.h"

namespace reliability {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvu-rel-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Unreadable entries left by a case must not stop the clean-up.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

bool WriteDataset(const std::filesystem::path& dir, bool avnir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    synth::Options options;
    options.sensor = avnir ? synth::Sensor::Avnir2 : synth::Sensor::Prism;
    options.lines = 16;
    options.outDir = dir.u8string();  // the writer takes UTF-8 on every system
    options.start = *synth::ParseInstant("2006-07-15T01:23:45.500");
    std::vector<std::string> paths;
    try {
        paths = synth::WriteDataset(synth::BuildScene(options));
    } catch (const std::exception&) {
        return false;
    }
    for (const std::string& written : paths) {
        const std::filesystem::path path = std::filesystem::u8path(written);
        const std::string name = path.filename().u8string();
        if (name.rfind("truth", 0) == 0) {
            std::filesystem::remove(path, error);
            continue;
        }
        if (name.rfind("IMG-", 0) != 0) continue;
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (b.size() < 732) continue;
        const uint64_t length = (uint64_t{b[728]} << 24) | (uint64_t{b[729]} << 16) |
                                (uint64_t{b[730]} << 8) | uint64_t{b[731]};
        if (720 + length < b.size()) std::filesystem::resize_file(path, 720 + length, error);
    }
    return !paths.empty();
}

std::filesystem::path FileOfKind(const std::filesystem::path& dir, const std::string& kind) {
    std::error_code error;
#ifdef _WIN32
    // mingw's directory iterator fails past MAX_PATH; FindFirstFileW on the
    // extended form does not.
    const std::wstring pattern = L"\\\\?\\" + std::filesystem::absolute(dir).wstring() + L"\\" +
                                 std::wstring(kind.begin(), kind.end()) + L"*";
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
        return dir / found.cFileName;
    }
#else
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().filename().string().rfind(kind, 0) == 0) return entry.path();
    }
#endif
    return dir / (kind + "missing");
}

std::u16string Wide(const std::filesystem::path& path) {
    std::u16string wide;
    Utf8ToWide(path.string(), &wide);
    return wide;
}

// With the system's own separator, as the platform joins names to it.
std::u16string WideDir(const std::filesystem::path& dir) { return Wide(dir / ""); }

HostDataset::HostDataset(std::u16string v, std::u16string s)
    : volume(std::move(v)), support(std::move(s)) {
    names.datasetPath = &volume[0];
    names.supportPath = &support[0];
    record.files = &names;
}

}  // namespace reliability
