#include "recognition/editable_dataset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "support/shell_command.h"

namespace fs = std::filesystem;

namespace {

uint32_t B4(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::vector<unsigned char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Offset of the first record of the given type, or -1.
long FindRecord(const std::vector<unsigned char>& bytes, uint8_t type) {
    size_t at = 0;
    while (at + ceos::header::kLength <= bytes.size()) {
        const uint32_t length = B4(&bytes[at + ceos::header::kRecordLength.offset]);
        if (bytes[at + ceos::header::kType.offset] == type && at > 0) return static_cast<long>(at);
        if (length < ceos::header::kLength) return -1;
        at += length;
    }
    return -1;
}

}  // namespace

std::string Padded(const std::string& text, ceos::Field field) {
    std::string padded = text.substr(0, field.width);
    padded.resize(field.width, ' ');
    return padded;
}

EditableDataset::EditableDataset(const std::string& options) {
    const char* bin = std::getenv("ORVU_BIN_DIR");
    const std::string command = ProgramWord(bin != nullptr ? bin : ".", "orvu-synth") + " " +
                                options + " --out " + ShellWord(dir_.path().string()) +
                                " >" + ShellWord(NullDevice());
    EXPECT_EQ(std::system(ShellLine(command).c_str()), 0) << command;
}

fs::path EditableDataset::File(const std::string& kind) const {
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= kind.size() && name.compare(0, kind.size(), kind) == 0) return entry.path();
    }
    return {};
}

std::u16string EditableDataset::Wide(const std::string& kind) const {
    const std::string path = File(kind).string();
    return std::u16string(path.begin(), path.end());
}

void EditableDataset::EditField(const std::string& kind, uint8_t recordType, ceos::Field field,
                             const std::string& bytes) const {
    const fs::path path = File(kind);
    std::vector<unsigned char> content = ReadAll(path);
    const long at = FindRecord(content, recordType);
    ASSERT_GE(at, 0) << "no record of type " << int(recordType) << " in " << path;
    ASSERT_LE(at + field.End(), content.size());
    ASSERT_EQ(bytes.size(), field.width);
    for (size_t i = 0; i < bytes.size(); ++i) content[at + field.offset + i] = bytes[i];
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}
