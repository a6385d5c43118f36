// The trailer file: descriptor and one histogram per CCD or band. The
// pixels are never written, so every count sits in bin 0.
#include "synth_writers.h"

namespace synth {

std::string WriteTrailer(const Scene& s) {
    namespace t = ceos::trl;
    RecordBuffer d = FileDescriptor(t::kDescriptorCode, t::kDescriptorLength, 1, "TRAILER");
    d.Integer(t::kTrailerRecordCount, s.imageFiles);
    d.Integer(t::kTrailerRecordLength, t::kHistogramLength);
    std::vector<uint8_t> bytes;
    Append(bytes, d);
    for (int32_t k = 0; k < s.imageFiles; ++k) {
        RecordBuffer h(static_cast<uint32_t>(k + 2), t::kHistogramCode, t::kHistogramLength, 0);
        h.B4(t::kHistogramCcd, s.firstCcd + k);
        h.B4({t::kHistogramStart, 4}, s.numRows * s.filePixels);
        Append(bytes, h);
    }
    const std::string path = PathIn(s, s.names.trailer);
    WriteWholeFile(path, bytes);
    return path;
}

}  // namespace synth
