#include "ceos/ceos_field_reader.h"
#include "ceos/ceos_fields.h"
#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

constexpr uint32_t kMaxDescriptor = 1024 * 1024;
constexpr uint32_t kMaxImageRecord = 64 * 1024 * 1024;

bool Descriptor(FieldReader& f, ImageData* d) {
    int64_t bits = 0, prefix = 0, suffix = 0;
    return f.Int(img::kBitsPerPixel, "bits per pixel", 1, 64, &bits) &&
           f.Int(img::kLines, "number of lines", 0, 100000000, &d->lines) &&
           f.Int(img::kPixelsPerLine, "pixels per line", 0, 10000000, &d->pixels) &&
           f.Int(img::kPrefixBytes, "prefix bytes", img::kPrefixReadBytes, kMaxImageRecord, &prefix) &&
           f.Int(img::kSuffixBytes, "suffix bytes", 0, kMaxImageRecord, &suffix) &&
           ((d->bitsPerPixel = int32_t(bits)), (d->prefixBytes = int32_t(prefix)),
            (d->suffixBytes = int32_t(suffix)), true);
}

bool FirstLine(FieldReader& f, const Record& r, ImageData* d) {
    int32_t ms = 0;
    if (!f.B4(img::kCcdNumber, "CCD number", 0, 99, &d->ccd)) return false;
    if (!f.B4(img::kScanStartMs, "scan start milliseconds of day", 0, 86400999, &ms)) return false;
    const uint16_t us = BigU16(r.bytes.data() + img::kScanStartUs.offset);
    if (us > 999) return f.Fail(img::kScanStartUs.offset, "scan start microseconds " + std::to_string(us) + " exceed 999");
    d->scanStartSecondsOfDay = (double(ms) * 1000.0 + double(us)) / 1000000.0;
    return true;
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
    if (!Descriptor(df, &d)) return;
    // Only the first line's prefix is fetched: never a pixel byte.
    Record line;
    const RecordSpec lspec{"image record", -1, uint32_t(d.prefixBytes), kMaxImageRecord,
                           img::kPrefixReadBytes};
    if (!file.ReadRecord(descriptor.length, 2, lspec, &line, problem)) return;
    FieldReader lf(line, file.Name(), lspec.kind, problem);
    if (!FirstLine(lf, line, &d)) return;
    d.descriptorLength = descriptor.length;
    d.recordLength = line.length;
    d.ok = true;
    *out = d;
}

}  // namespace ceos
