#include "fuzz_dataset.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/native_file.h"
#include "synth_dataset.h"
#include "synth_time.h"

namespace fuzz {
namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
}

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}

std::string g_removeAtExit;
void RemoveDir() {
    std::error_code ignored;
    std::filesystem::remove_all(g_removeAtExit, ignored);
}

}  // namespace

BaseDataset& BaseDataset::Get() {
    static BaseDataset* base = new BaseDataset();  // lives for the process
    return *base;
}

BaseDataset::BaseDataset() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvu-fuzz-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    dir_ = pattern;
    g_removeAtExit = dir_;
    std::atexit(RemoveDir);

    synth::Options options;
    options.sensor = synth::Sensor::Prism;
    options.lines = 16;
    options.outDir = dir_;
    options.start = *synth::ParseInstant("2006-07-15T01:23:45.500");
    std::vector<std::string> paths;
    try {
        paths = synth::WriteDataset(synth::BuildScene(options));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: cannot write the base dataset: %s\n", e.what());
        std::abort();
    }
    for (const std::string& path : paths) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (name.rfind("truth", 0) == 0) continue;
        File file{path, ReadAll(path)};
        if (name.rfind("IMG-", 0) == 0 && file.bytes.size() > 720 + 12) {
            const size_t keep = 720 + size_t{BigEndian32(file.bytes, 720 + 8)};
            if (keep < file.bytes.size()) {
                file.bytes.resize(keep);
                WriteAll(path, file.bytes.data(), file.bytes.size());
            }
        }
        files_.push_back(std::move(file));
    }
    if (IndexOf("VOL-") < 0 || IndexOf("LED-") < 0 || IndexOf("IMG-") < 0 ||
        IndexOf("TRL-") < 0 || IndexOf("SUP-") < 0) {
        std::fprintf(stderr, "fuzz: the base dataset lacks a file kind\n");
        std::abort();
    }
}

int BaseDataset::IndexOf(const std::string& prefix) const {
    for (size_t i = 0; i < files_.size(); ++i) {
        if (std::filesystem::path(files_[i].path).filename().string().rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::u16string BaseDataset::Wide(int index) const {
    std::u16string wide;
    Utf8ToWide(files_[index].path, &wide);
    return wide;
}

std::u16string BaseDataset::WideDir() const {
    std::u16string wide;
    Utf8ToWide(dir_ + "/", &wide);
    return wide;
}

void BaseDataset::Replace(int index, const uint8_t* data, size_t size) const {
    WriteAll(files_[index].path, data, size);
}

void BaseDataset::Splice(int index, size_t offset, const uint8_t* data, size_t size,
                         bool truncate) const {
    std::vector<uint8_t> bytes = files_[index].bytes;
    offset = std::min(offset, bytes.size());
    if (offset + size > bytes.size()) bytes.resize(offset + size);
    std::copy(data, data + size, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    if (truncate) bytes.resize(offset + size);
    WriteAll(files_[index].path, bytes.data(), bytes.size());
}

void BaseDataset::Remove(int index) const { std::remove(files_[index].path.c_str()); }

void BaseDataset::Restore(int index) const {
    WriteAll(files_[index].path, files_[index].bytes.data(), files_[index].bytes.size());
}

}  // namespace fuzz
