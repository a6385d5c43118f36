#include <cstring>

#include "ceos/ceos_field_reader.h"
#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

constexpr uint32_t kMaxVolumeRecord = 64 * 1024;
constexpr int64_t kMaxFilePointers = 999;

// Counts an IMGY pointer and notes its CCD digit.
void NotePointer(const Record& record, VolumeData* out) {
    if (std::memcmp(record.bytes.data() + vol::kFpClassCode.offset, vol::kClassImage, 4) != 0) return;
    ++out->imageFileCount;
    const uint8_t digit = record.bytes[vol::kFpCcdDigit];
    const bool isDigit = digit >= '0' && digit <= '9';
    out->imageDigits.push_back(isDigit ? digit - '0' : -1);
    if (isDigit && (out->minCcd < 0 || digit - '0' < out->minCcd)) out->minCcd = digit - '0';
}

}  // namespace

void ReadVolume(const RecordFile& file, VolumeData* out, Problem* problem) {
    *out = VolumeData{};
    Record descriptor;
    const RecordSpec dspec{"volume descriptor", descriptor::kDescriptorType,
                           vol::kRecordCount.End(), kMaxVolumeRecord, 0};
    if (!file.ReadRecord(0, 1, dspec, &descriptor, problem)) return;
    FieldReader fields(descriptor, file.Name(), dspec.kind, problem);
    int64_t pointers = 0;
    if (!fields.Int(vol::kFilePointerCount, "file pointer count", 0, kMaxFilePointers, &pointers)) return;
    VolumeData data;
    uint64_t offset = descriptor.length;
    const RecordSpec pspec{"file pointer", descriptor::kDescriptorType, vol::kFpClassCode.End(),
                           kMaxVolumeRecord, 0};
    for (int64_t i = 0; i < pointers; ++i) {
        Record pointer;
        if (!file.ReadRecord(offset, uint32_t(i + 2), pspec, &pointer, problem)) return;
        NotePointer(pointer, &data);
        offset += pointer.length;
    }
    data.ok = true;
    *out = data;
}

}  // namespace ceos
