#include "recognition/dataset_dir.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include "ceos/ceos_layout.h"

namespace fs = std::filesystem;

namespace {

using Record = std::vector<unsigned char>;

void PutB4(Record& r, uint32_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) r[offset + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

void PutText(Record& r, ceos::Field field, const std::string& text) {
    for (uint32_t i = 0; i < field.width; ++i) r[field.offset + i] = i < text.size() ? text[i] : ' ';
}

// Right-justified, blank-padded ASCII integer.
void PutInt(Record& r, ceos::Field field, long value) {
    std::string digits = std::to_string(value);
    PutText(r, field, std::string(field.width - digits.size(), ' ') + digits);
}

Record NewRecord(uint32_t sequence, ceos::RecordCode code) {
    Record r(ceos::vol::kRecordLength, ' ');
    PutB4(r, ceos::header::kSequence.offset, sequence);
    r[ceos::header::kSubtype1.offset] = code.subtype1;
    r[ceos::header::kType.offset] = code.type;
    r[ceos::header::kSubtype2.offset] = code.subtype2;
    r[ceos::header::kSubtype3.offset] = code.subtype3;
    PutB4(r, ceos::header::kRecordLength.offset, ceos::vol::kRecordLength);
    return r;
}

Record FilePointer(uint32_t sequence, int number, const char* classCode, int ccd) {
    Record r = NewRecord(sequence, ceos::vol::kFilePointerCode);
    PutText(r, ceos::vol::kFpAsciiFlag, "A ");
    PutInt(r, ceos::vol::kFpNumber, number);
    PutText(r, ceos::vol::kFpFileId, std::string("FILE ID       0") + char('0' + ccd % 10));
    PutText(r, ceos::vol::kFpClassCode, classCode);
    PutText(r, ceos::vol::kFpDataTypeCode, "BINO");
    PutInt(r, ceos::vol::kFpRecordCount, 2);
    return r;
}

}  // namespace

std::vector<unsigned char> VolumeBytes(int imageCount) {
    std::vector<Record> records;
    const int pointers = imageCount + 3;
    Record descriptor = NewRecord(1, ceos::vol::kDescriptorCode);
    PutText(descriptor, ceos::vol::kAsciiFlag, "A ");
    PutInt(descriptor, ceos::vol::kFilePointerCount, pointers);
    PutInt(descriptor, ceos::vol::kRecordCount, pointers + 2);
    records.push_back(descriptor);
    uint32_t sequence = 2;
    records.push_back(FilePointer(sequence++, 1, ceos::vol::kClassLeader, 0));
    for (int i = 0; i < imageCount; ++i) {
        records.push_back(FilePointer(sequence++, 2 + i, ceos::vol::kClassImage, 1 + i));
    }
    records.push_back(FilePointer(sequence++, 2 + imageCount, ceos::vol::kClassTrailer, 0));
    records.push_back(FilePointer(sequence++, 3 + imageCount, ceos::vol::kClassSupplement, 0));
    Record text = NewRecord(sequence, ceos::vol::kTextCode);
    PutText(text, ceos::vol::kTextAsciiFlag, "A ");
    records.push_back(text);
    std::vector<unsigned char> bytes;
    for (const Record& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

DatasetDir::DatasetDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("orvu-recognition-" + std::to_string(seed()));
    fs::create_directories(path_);
}

DatasetDir::~DatasetDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::u16string DatasetDir::WideDir() const {
    const std::string text = path_.string() + "/";
    return std::u16string(text.begin(), text.end());
}

std::u16string DatasetDir::Wide(const std::string& name) const {
    return WideDir() + std::u16string(name.begin(), name.end());
}

void DatasetDir::WriteVolume(const std::string& name, int imageCount) const {
    const std::vector<unsigned char> bytes = VolumeBytes(imageCount);
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
}

void DatasetDir::WriteEmpty(const std::string& name) const {
    std::ofstream out(path_ / name, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + name);
}

std::u16string DatasetDir::MakeSubdir(const std::string& name) const {
    fs::create_directories(path_ / name);
    const std::string text = (path_ / name).string() + "/";
    return std::u16string(text.begin(), text.end());
}
