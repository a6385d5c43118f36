// Image files. Without --pixels they are written sparse: the descriptor
// and the prefixes of the first and last image records, then the file
// extended to its full size, so a full-size scene costs a few blocks of
// disk. With --pixels every record is written whole: its prefix and the
// ground pattern rendered through the writer's camera.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ground_pattern.h"
#include "synth_writers.h"

namespace synth {
namespace {

// The prefix locators: 1-based first byte and width of the line number,
// CCD number, scan start time and dummy pixel counts, all binary.
void PrefixLocators(RecordBuffer& r) {
    namespace i = ceos::img;
    const ceos::Field fields[5] = {i::kLineNumber, i::kCcdNumber, {i::kScanStartMs.offset, 6}, i::kLeftDummy,
                                   i::kRightDummy};
    for (uint32_t k = 0; k < 5; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "%4u%2uPB", fields[k].offset + 1, fields[k].width);
        r.Ascii({i::kPrefixLocatorStart + k * i::kPrefixLocatorBytes, i::kPrefixLocatorBytes}, text);
    }
}

RecordBuffer ImageDescriptor(const Scene& s, int32_t fileNumber) {
    namespace i = ceos::img;
    RecordBuffer r = FileDescriptor(i::kDescriptorCode, i::kDescriptorLength, fileNumber, FileLabel(s, "IMGY"));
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
    r.Integer(i::kRecordsPerLineUnit, 1);
    r.Integer(i::kRecordsPerLine, 1);
    r.Integer(i::kPrefixBytes, i::kPrefixLength);
    r.Integer(i::kDataBytes, static_cast<int64_t>(s.filePixels) * (s.bitsPerPixel / 8));
    r.Integer(i::kSuffixBytes, i::kSuffixLength);
    PrefixLocators(r);
    r.Integer(i::kLeftUnusedBits, 0);
    r.Integer(i::kRightUnusedBits, 0);
    r.Integer(i::kMaxPixelValue, (1 << s.bitsPerPixel) - 1);
    return r;
}

// One image record; records are numbered through the file, so line 0 is
// record 2, after the descriptor.
RecordBuffer ImageRecord(const Scene& s, int32_t line, int32_t ccd) {
    namespace i = ceos::img;
    RecordBuffer r(static_cast<uint32_t>(line + 2), i::kImageRecordCode, static_cast<uint32_t>(ImageRecordLength(s)), 0);
    const int64_t micros = MicrosOfDay(LineTime(s, line));
    r.B4(i::kLineNumber, line + 1);
    r.B4(i::kCcdNumber, ccd);
    r.B4(i::kScanStartMs, static_cast<int32_t>(micros / 1000));
    r.B2(i::kScanStartUs, static_cast<uint16_t>(micros % 1000));
    r.B4(i::kLeftDummy, 0);
    r.B4(i::kRightDummy, 0);
    return r;
}

void WriteAt(std::ofstream& out, int64_t offset, const uint8_t* bytes, size_t size) {
    out.seekp(offset);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void WriteSparse(const Scene& s, int32_t ccd, std::ofstream& out, Histogram* histogram) {
    const int64_t recordLength = ImageRecordLength(s);
    const int64_t descriptor = ceos::img::kDescriptorLength;
    const uint32_t prefix = ceos::img::kPrefixLength;
    WriteAt(out, descriptor, ImageRecord(s, 0, ccd).Bytes().data(), prefix);
    const int32_t last = s.numRows - 1;
    if (last > 0) WriteAt(out, descriptor + last * recordLength, ImageRecord(s, last, ccd).Bytes().data(), prefix);
    (*histogram)[0] = static_cast<uint32_t>(static_cast<int64_t>(s.numRows) * s.filePixels);
}

void WritePixels(const Scene& s, int32_t file, int32_t ccd, std::ofstream& out, Histogram* histogram) {
    out.seekp(ceos::img::kDescriptorLength);
    for (int32_t line = 0; line < s.numRows; ++line) {
        RecordBuffer r = ImageRecord(s, line, ccd);
        std::vector<uint8_t> bytes = r.Bytes();
        uint8_t* pixels = bytes.data() + ceos::img::kPrefixLength;
        RenderLine(s, file, line, pixels);
        for (int32_t c = 0; c < s.filePixels; ++c) ++(*histogram)[pixels[c]];
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

std::string WriteImage(const Scene& s, int32_t index, Histogram* histogram) {
    const std::string& name = s.names.images[index];
    const int32_t ccd = s.firstCcd + index;
    std::string path = PathIn(s, name);
    const int64_t size = ceos::img::kDescriptorLength + s.numRows * ImageRecordLength(s);
    histogram->assign(ceos::trl::kHistogramBins, 0);
    {
        std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
        const RecordBuffer descriptor = ImageDescriptor(s, index + 1);
        WriteAt(out, 0, descriptor.Bytes().data(), descriptor.Bytes().size());
        if (s.options.pixels)
            WritePixels(s, index, ccd, out, histogram);
        else
            WriteSparse(s, ccd, out, histogram);
        out.close();
        if (!out) throw std::runtime_error("cannot write " + path);
    }
    std::error_code error;
    std::filesystem::resize_file(NativePath(path), static_cast<uintmax_t>(size), error);
    if (error) throw std::runtime_error("cannot extend " + path + ": " + error.message());
    return path;
}

}  // namespace

std::vector<std::string> WriteImages(const Scene& s, std::vector<Histogram>* histograms) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(s.imageFiles));
    histograms->assign(static_cast<size_t>(s.imageFiles), Histogram{});
    for (int32_t k = 0; k < s.imageFiles; ++k) paths.push_back(WriteImage(s, k, &(*histograms)[k]));
    return paths;
}

}  // namespace synth
