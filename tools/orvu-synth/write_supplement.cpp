// The supplementary file in our own layout: attitude nodes, the matrix
// pair of every ephemeris point, and the sensor record.
#include <algorithm>

#include "synth_writers.h"

namespace synth {
namespace {

uint32_t AttitudeLength(const Scene& s) {
    return ceos::sup::kAttNodeStart + static_cast<uint32_t>(s.attitude.size()) * ceos::sup::kAttNodeBytes;
}

uint32_t ConversionLength(const Scene& s) {
    return ceos::sup::kConvEntryStart + static_cast<uint32_t>(s.ephemeris.size()) * ceos::sup::kConvEntryBytes;
}

void PutDate(RecordBuffer& r, uint32_t base, const ceos::Field (&fields)[3], Instant t) {
    const CivilDate d = CivilFromDays(DayOf(t));
    const int32_t values[3] = {d.year, d.month, d.day};
    for (int k = 0; k < 3; ++k) r.B4({base + fields[k].offset, 4}, values[k]);
}

RecordBuffer Attitude(const Scene& s, uint32_t sequence) {
    namespace p = ceos::sup;
    RecordBuffer r(sequence, p::kAttitudeCode, AttitudeLength(s), 0);
    PutDate(r, 0, {p::kAttYear, p::kAttMonth, p::kAttDay}, s.attitude.front().time);
    r.B4(p::kAttReserved, 0);
    r.B8(p::kAttSeconds, SecondsOfDay(s.attitude.front().time));
    r.B8(p::kAttInterval, s.attitudeInterval);
    r.B4(p::kAttCount, static_cast<int32_t>(s.attitude.size()));
    for (size_t k = 0; k < s.attitude.size(); ++k) {
        const AttitudeNode& n = s.attitude[k];
        const uint32_t at = p::kAttNodeStart + static_cast<uint32_t>(k) * p::kAttNodeBytes;
        PutDate(r, at, {p::kNodeYear, p::kNodeMonth, p::kNodeDay}, n.time);
        r.B8(at + p::kNodeSeconds.offset, SecondsOfDay(n.time));
        const double values[7] = {n.q.q1, n.q.q2, n.q.q3, n.q.q4, n.rate[0], n.rate[1], n.rate[2]};
        const ceos::Field fields[7] = {p::kNodeQ1, p::kNodeQ2, p::kNodeQ3, p::kNodeQ4,
                                       p::kNodeX,  p::kNodeY,  p::kNodeZ};
        for (int v = 0; v < 7; ++v) r.B8(at + fields[v].offset, values[v]);
    }
    return r;
}

RecordBuffer Conversion(const Scene& s, uint32_t sequence) {
    namespace p = ceos::sup;
    RecordBuffer r(sequence, p::kConversionCode, ConversionLength(s), 0);
    r.B4(p::kConvCount, static_cast<int32_t>(s.ephemeris.size()));
    const Mat3 second = s.precessionNutation;
    const Mat3 first = Transpose(second);
    for (size_t k = 0; k < s.ephemeris.size(); ++k) {
        const uint32_t at = p::kConvEntryStart + static_cast<uint32_t>(k) * p::kConvEntryBytes;
        r.B4({at + p::kEntryPointIndex.offset, 4}, static_cast<int32_t>(k));
        for (uint32_t e = 0; e < 9; ++e) {
            r.B8(at + p::kEntryFirstMatrix + 8 * e, first[e]);
            r.B8(at + p::kEntrySecondMatrix + 8 * e, second[e]);
        }
    }
    return r;
}

RecordBuffer SensorValues(const Scene& s, uint32_t sequence) {
    namespace p = ceos::sup;
    RecordBuffer r(sequence, p::kSensorCode, p::kSensorLength, 0);
    const double turn = s.options.turnCameraArcsec * kDeg / 3600.0;
    const Mat3 alignment = turn == 0.0 ? s.camera.alignment : Multiply(s.camera.alignment, RotX(turn));
    for (uint32_t e = 0; e < 9; ++e) r.B8(p::kSensorMatrix + 8 * e, alignment[e]);
    r.B8(p::kFocalLength, s.camera.focalLength);
    r.B8(p::kDetectorPitch, s.camera.pixelPitch);
    r.B8(p::kColumnOffset, s.camera.columnOffset);
    r.B8(p::kRowOffset, s.camera.rowOffset);
    return r;
}

}  // namespace

int64_t SupplementMaxRecordLength(const Scene& s) {
    return std::max<int64_t>({ceos::sup::kDescriptorLength, AttitudeLength(s), ConversionLength(s),
                              ceos::sup::kSensorLength});
}

std::string WriteSupplement(const Scene& s) {
    namespace p = ceos::sup;
    RecordBuffer d = FileDescriptor(p::kDescriptorCode, p::kDescriptorLength, 1, FileLabel(s, "SPPL"));
    d.Ascii(p::kClass, p::kClassCode);
    d.Integer(p::kRecordCount, 3);
    std::vector<uint8_t> bytes;
    Append(bytes, d);
    Append(bytes, Attitude(s, 2));
    Append(bytes, Conversion(s, 3));
    Append(bytes, SensorValues(s, 4));
    std::string path = PathIn(s, s.names.supplement);
    WriteWholeFile(path, bytes);
    return path;
}

std::string WriteForeignSupplement(const Scene& s) {
    namespace p = ceos::sup;
    RecordBuffer d = FileDescriptor(p::kDescriptorCode, p::kDescriptorLength, 1, "SUPPLEMENT");
    d.Ascii(p::kClass, "ANCL");
    d.Integer(p::kRecordCount, 2);
    std::vector<uint8_t> bytes;
    Append(bytes, d);
    // Two records of types we do not read, their bodies a pattern that no
    // reader could take for attitude or matrices.
    const ceos::RecordCode codes[2] = {{18, 230, 18, 20}, {18, 231, 18, 20}};
    for (uint32_t k = 0; k < 2; ++k) {
        RecordBuffer r(k + 2, codes[k], static_cast<uint32_t>(kForeignRecordLength), 0);
        for (uint32_t at = 12; at + 4 <= kForeignRecordLength; at += 4) r.B4({at, 4}, static_cast<int32_t>(at * 2654435761u));
        Append(bytes, r);
    }
    std::string path = PathIn(s, s.names.supplement);
    WriteWholeFile(path, bytes);
    return path;
}

}  // namespace synth
