// Image files, written sparse: the descriptor and the prefixes of the first
// and last image records, then the file extended to its full size, so a
// full-size scene costs a few blocks of disk.
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "synth_writers.h"

namespace synth {
namespace {

RecordBuffer ImageDescriptor(const Scene& s, int32_t fileNumber, const std::string& name) {
    namespace i = ceos::img;
    RecordBuffer r = FileDescriptor(i::kDescriptorCode, i::kDescriptorLength, fileNumber, name.substr(0, 16));
    r.Integer(i::kImageRecordCount, s.numRows);
    r.Integer(i::kImageRecordLength, ImageRecordLength(s));
    r.Integer(i::kBitsPerPixel, s.bitsPerPixel);
    r.Integer(i::kPixelsPerGroup, 1);
    r.Integer(i::kBytesPerGroup, s.bitsPerPixel / 8);
    r.Integer(i::kBandsPerFile, 1);
    r.Integer(i::kLines, s.numRows);
    r.Integer(i::kLeftBorder, 0);
    r.Integer(i::kPixelsPerLine, s.filePixels);
    r.Integer(i::kRightBorder, 0);
    r.Integer(i::kTopBorder, 0);
    r.Integer(i::kBottomBorder, 0);
    r.Ascii(i::kInterleave, "BSQ");
    r.Integer(i::kPrefixBytes, i::kPrefixLength);
    r.Integer(i::kSuffixBytes, i::kSuffixLength);
    return r;
}

// Only the prefix bytes of an image record: the pixels stay a hole.
std::vector<uint8_t> RecordPrefix(const Scene& s, int32_t line, int32_t ccd) {
    namespace i = ceos::img;
    RecordBuffer r(static_cast<uint32_t>(line + 1), i::kImageRecordCode, static_cast<uint32_t>(ImageRecordLength(s)), 0);
    const int64_t micros = MicrosOfDay(LineTime(s, line));
    r.B4(i::kLineNumber, line + 1);
    r.B4(i::kCcdNumber, ccd);
    r.B4(i::kScanStartMs, static_cast<int32_t>(micros / 1000));
    r.B2(i::kScanStartUs, static_cast<uint16_t>(micros % 1000));
    r.B4(i::kLeftDummy, 0);
    r.B4(i::kRightDummy, 0);
    return {r.Bytes().begin(), r.Bytes().begin() + i::kPrefixLength};
}

void WriteAt(std::ofstream& out, int64_t offset, const std::vector<uint8_t>& bytes) {
    out.seekp(offset);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string WriteImage(const Scene& s, int32_t index) {
    const std::string& name = s.names.images[index];
    const int32_t ccd = s.firstCcd + index;
    const std::string path = PathIn(s, name);
    const int64_t recordLength = ImageRecordLength(s);
    const int64_t descriptor = ceos::img::kDescriptorLength;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        WriteAt(out, 0, ImageDescriptor(s, index + 1, name).Bytes());
        WriteAt(out, descriptor, RecordPrefix(s, 0, ccd));
        const int32_t last = s.numRows - 1;
        if (last > 0) WriteAt(out, descriptor + last * recordLength, RecordPrefix(s, last, ccd));
        out.close();
        if (!out) throw std::runtime_error("cannot write " + path);
    }
    std::error_code error;
    std::filesystem::resize_file(path, static_cast<uintmax_t>(descriptor + s.numRows * recordLength), error);
    if (error) throw std::runtime_error("cannot extend " + path + ": " + error.message());
    return path;
}

}  // namespace

std::vector<std::string> WriteImages(const Scene& s) {
    std::vector<std::string> paths;
    for (int32_t k = 0; k < s.imageFiles; ++k) paths.push_back(WriteImage(s, k));
    return paths;
}

}  // namespace synth
