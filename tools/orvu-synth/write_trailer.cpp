// The trailer file: its descriptor and the one trailer record that holds
// the histogram of every CCD or band, slot n - 1 for CCD n (slots without
// an image file stay zero).
#include "synth_writers.h"

namespace synth {
namespace {

uint32_t Slots(const Scene& s) {
    return s.options.sensor == Sensor::Prism ? ceos::trl::kHistogramSlotsPrism : ceos::trl::kHistogramSlotsAvnir;
}

}  // namespace

uint32_t TrailerRecordLength(const Scene& s) { return ceos::trl::TrailerLength(Slots(s)); }

std::string WriteTrailer(const Scene& s, const std::vector<Histogram>& histograms) {
    namespace t = ceos::trl;
    RecordBuffer d = FileDescriptor(t::kDescriptorCode, t::kDescriptorLength, 1, FileLabel(s, "TRAI"));
    d.Integer(t::kTrailerRecordCount, 1);
    d.Integer(t::kTrailerRecordLength, TrailerRecordLength(s));
    RecordBuffer h(2, t::kHistogramCode, TrailerRecordLength(s), 0);
    h.Integer(t::kRecordCount, 1);
    h.Integer(t::kRecordsPerCcd, 1);
    for (size_t k = 0; k < histograms.size(); ++k) {
        const uint32_t slot = static_cast<uint32_t>(s.firstCcd) - 1 + static_cast<uint32_t>(k);
        if (slot >= Slots(s)) continue;
        const uint32_t at = t::kHistogramStart + slot * t::kHistogramBytes;
        for (uint32_t bin = 0; bin < t::kHistogramBins; ++bin)
            h.B4({at + 4 * bin, 4}, static_cast<int32_t>(histograms[k][bin]));
    }
    const uint32_t spare = t::kHistogramStart + Slots(s) * t::kHistogramBytes;
    h.Ascii({spare, t::kTrailerSpare}, "");
    std::vector<uint8_t> bytes;
    Append(bytes, d);
    Append(bytes, h);
    std::string path = PathIn(s, s.names.trailer);
    WriteWholeFile(path, bytes);
    return path;
}

}  // namespace synth
