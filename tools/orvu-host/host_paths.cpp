// Locations relative to the running host: its own folder and the sample.
#include "host_paths.h"

#include <fstream>
#include <string>

#include "commands.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;

fs::path ExecutableDirectory() {
    std::error_code ignored;
#if defined(_WIN32)
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
    if (length > 0 && length < 32768) return fs::path(buffer).parent_path();
#else
    const fs::path self = fs::read_symlink("/proc/self/exe", ignored);
    if (!ignored) return self.parent_path();
#endif
    return fs::current_path(ignored);
}

namespace {

// The volume named by the first line of <sampleDir>/SAMPLE_VOLUME, or empty.
std::string SampleIn(const fs::path& sampleDir) {
    std::ifstream marker(sampleDir / "SAMPLE_VOLUME");
    std::string name;
    if (!marker || !std::getline(marker, name)) return {};
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
    // A bare file name only: the marker must not lead outside the folder.
    if (name.empty() || name.size() > 255 || name.find_first_of("/\\") != std::string::npos)
        return {};
    return (sampleDir / fs::u8path(name)).u8string();
}

}  // namespace

std::string SampleDatasetPath() {
    const fs::path dir = ExecutableDirectory();
    std::string path = SampleIn((dir / ".." / "sample").lexically_normal());
    if (path.empty()) path = SampleIn((dir / ".." / "share" / "orvu" / "sample").lexically_normal());
    return path;
}
