#include "host/sample_copies.h"

#include <filesystem>
#include <fstream>

#include "host/host_runner.h"

namespace fs = std::filesystem;

const char kSampleScene[] = "ALPSMN010002500-O1B1___N";

SampleCopies::SampleCopies() : dir_("host-copies") {}

std::string SampleCopies::Copy(const std::string& folder) const {
    const fs::path to = fs::path(root()) / folder;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(fs::path(BinDir()) / ".." / "sample")) {
        const std::string name = entry.path().filename().string();
        if (name.find(kSampleScene) != std::string::npos) fs::copy_file(entry.path(), to / name);
    }
    return to.string();
}

std::string SampleCopies::File(const std::string& folder, const std::string& prefix) const {
    return (fs::path(root()) / folder / (prefix + kSampleScene)).string();
}

void SampleCopies::Patch(const std::string& path, long offset, const std::string& bytes) const {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void SampleCopies::Cut(const std::string& path, long length) const {
    fs::resize_file(path, static_cast<uintmax_t>(length));
}

std::string WithDir(const std::string& text, const std::string& dir) {
    std::string out = text;
    for (size_t at = out.find("{dir}"); at != std::string::npos; at = out.find("{dir}", at + dir.size()))
        out.replace(at, 5, dir);
#ifdef _WIN32
    const std::string separator = "\\";
#else
    const std::string separator = "/";
#endif
    for (size_t at = out.find("{/}"); at != std::string::npos; at = out.find("{/}", at + 1))
        out.replace(at, 3, separator);
    return out;
}
