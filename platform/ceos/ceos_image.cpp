#include "ceos/ceos_field_reader.h"
#include "ceos/ceos_fields.h"
#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

constexpr uint32_t kMaxDescriptor = 1024 * 1024;
constexpr uint32_t kMaxImageRecord = 64 * 1024 * 1024;

bool ReadDescriptorFields(FieldReader& fields, ImageData* image) {
    int64_t bits = 0, prefix = 0, suffix = 0;
    return fields.Int(img::kBitsPerPixel, "bits per pixel", 1, 64, &bits) &&
           fields.Int(img::kLines, "number of lines", 0, 100000000, &image->lines) &&
           fields.Int(img::kPixelsPerLine, "pixels per line", 0, 10000000, &image->pixels) &&
           fields.Int(img::kPrefixBytes, "prefix bytes", img::kPrefixReadBytes, kMaxImageRecord, &prefix) &&
           fields.Int(img::kSuffixBytes, "suffix bytes", 0, kMaxImageRecord, &suffix) &&
           ((image->bitsPerPixel = int32_t(bits)), (image->prefixBytes = int32_t(prefix)),
            (image->suffixBytes = int32_t(suffix)), true);
}

bool ReadFirstLine(FieldReader& fields, const Record& record, ImageData* image) {
    int32_t ms = 0;
    if (!fields.B4(img::kCcdNumber, "CCD number", 0, 99, &image->ccd)) return false;
    if (!fields.B4(img::kScanStartMs, "scan start milliseconds of day", 0, 86400999, &ms)) return false;
    const uint16_t us = BigU16(record.bytes.data() + img::kScanStartUs.offset);
    if (us > 999) {
        return fields.Fail(img::kScanStartUs.offset,
                           "scan start microseconds " + std::to_string(us) + " exceed 999");
    }
    image->scanStartSecondsOfDay = (double(ms) * 1000.0 + double(us)) / 1000000.0;
    return true;
}

// The file holds every line its descriptor announces: a partial download
// keeps the first lines and loses the rest. The descriptor's own count of
// image records and their length are compared too (listed, kept).
void CheckLength(const RecordFile& file, FieldReader& fields, const Record& descriptor, const Record& line,
                 const ImageData& image, Problem* problem) {
    int64_t records = 0, length = 0;
    if (fields.Int(img::kImageRecordCount, "number of image records", 0, 999999, &records) &&
        records != image.lines) {
        fields.Fail(img::kImageRecordCount.offset, "number of image records " + std::to_string(records) +
                                                       " where the descriptor gives " +
                                                       std::to_string(image.lines) + " lines");
    }
    if (fields.Int(img::kImageRecordLength, "image record length", 0, 999999, &length) && length != line.length) {
        fields.Fail(img::kImageRecordLength.offset, "image record length " + std::to_string(length) +
                                                        " where the first image record is " +
                                                        std::to_string(line.length) + " bytes");
    }
    const uint64_t expected = uint64_t(descriptor.length) + uint64_t(image.lines) * line.length;
    if (file.Size() < expected) {
        problem->RefuseRecord(file.Name(), 1, "image file descriptor", img::kLines.offset,
                              "file is " + std::to_string(file.Size()) + " bytes where its " +
                                  std::to_string(image.lines) + " lines of " + std::to_string(line.length) +
                                  " bytes after the " + std::to_string(descriptor.length) +
                                  "-byte descriptor make " + std::to_string(expected) + ": the file is cut short",
                              Problem::Scope::SetOnly);
    } else if (file.Size() > expected) {
        problem->NoteRecord(file.Name(), 1, "image file descriptor", img::kLines.offset,
                            "file is " + std::to_string(file.Size()) + " bytes, " +
                                std::to_string(file.Size() - expected) + " more than its " +
                                std::to_string(image.lines) + " lines make");
    }
}

}  // namespace

void ReadImageFile(RecordFile& file, ImageData* out, Problem* problem) {
    *out = ImageData{};
    Record descriptor;
    // The usual descriptor and the first line's prefix in one read; a
    // longer descriptor only moves the rest to a read of its own.
    file.ReadLeading(img::kDescriptorLength + img::kPrefixReadBytes);
    const RecordSpec dspec{"image file descriptor", descriptor::kDescriptorType,
                           img::kSuffixBytes.End(), kMaxDescriptor, 0};
    if (!file.ReadRecord(0, 1, dspec, &descriptor, problem)) return;
    FieldReader df(descriptor, file.Name(), dspec.kind, problem);
    ImageData d;
    if (!ReadDescriptorFields(df, &d)) return;
    // Only the first line's prefix is fetched: never a pixel byte.
    Record line;
    const RecordSpec lspec{"image record", -1, uint32_t(d.prefixBytes), kMaxImageRecord,
                           img::kPrefixReadBytes};
    if (!file.ReadRecord(descriptor.length, 2, lspec, &line, problem)) return;
    FieldReader lf(line, file.Name(), lspec.kind, problem);
    if (!ReadFirstLine(lf, line, &d)) return;
    CheckLength(file, df, descriptor, line, d, problem);
    d.descriptorLength = descriptor.length;
    d.recordLength = line.length;
    d.ok = true;
    *out = d;
}

}  // namespace ceos
