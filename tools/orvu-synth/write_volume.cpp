// The volume directory file: descriptor, one pointer per file, text record.
#include <cstdio>

#include "synth_time.h"
#include "synth_writers.h"

namespace synth {
namespace {

constexpr int64_t kLeaderRecords = 5;

RecordBuffer VolumeDescriptor(const Scene& s, int32_t pointers) {
    namespace v = ceos::vol;
    RecordBuffer r(1, v::kDescriptorCode, v::kRecordLength, ' ');
    r.Ascii(v::kAsciiFlag, "A");
    r.Ascii(v::kSpecNumber, kFormatDocument);
    r.Ascii(v::kSpecRevision1, " A");
    r.Ascii(v::kSpecRevision2, " A");
    r.Ascii(v::kSoftwareVersion, "ORVU-SYNTH");
    r.Ascii(v::kPhysicalVolumeId, s.sceneId);
    r.Ascii(v::kLogicalVolumeId, s.sceneId);
    r.Ascii(v::kVolumeSetId, "ALOS");
    r.Integer(v::kVolumeCount, 1);
    r.Integer(v::kVolumeNumber, 1);
    r.Integer(v::kFirstFileNumber, 1);
    r.Integer(v::kLogicalVolumeNumber, 1);
    const CivilTime c = ToCivil(s.sweepStart);
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", c.date.year, c.date.month, c.date.day);
    std::snprintf(time, sizeof time, "%02d%02d%02d00", c.hour, c.minute,
                  static_cast<int>(c.microsOfMinute / kMicrosPerSecond));
    r.Ascii(v::kPreparationDate, date);
    r.Ascii(v::kPreparationTime, time);
    r.Ascii(v::kCountry, "JAPAN");
    r.Ascii(v::kAgency, "ORVU");
    r.Ascii(v::kFacility, "SYNTHETIC");
    r.Integer(v::kFilePointerCount, pointers);
    r.Integer(v::kRecordCount, pointers + 2);
    return r;
}

RecordBuffer FilePointer(uint32_t sequence, int32_t number, const FilePlan& p) {
    namespace v = ceos::vol;
    RecordBuffer r(sequence, v::kFilePointerCode, v::kRecordLength, ' ');
    r.Ascii(v::kFpAsciiFlag, "A");
    r.Integer(v::kFpNumber, number);
    char id[32];
    if (p.classCode == v::kClassImage)
        std::snprintf(id, sizeof id, "%-15s%d", "IMGY", p.ccd);
    else
        std::snprintf(id, sizeof id, "%s", p.classCode.c_str());
    r.Ascii(v::kFpFileId, id);
    r.Ascii(v::kFpClassText, p.classText);
    r.Ascii(v::kFpClassCode, p.classCode);
    r.Ascii(v::kFpDataTypeText, p.dataTypeCode == "BINO" ? "BINARY ONLY" : "MIXED BINARY AND ASCII");
    r.Ascii(v::kFpDataTypeCode, p.dataTypeCode);
    r.Integer(v::kFpRecordCount, p.recordCount);
    r.Integer(v::kFpFirstRecordLength, p.firstLength);
    r.Integer(v::kFpMaxRecordLength, p.maxLength);
    r.Ascii(v::kFpLengthType, "FIXED LENGTH");
    r.Ascii(v::kFpLengthTypeCode, "FIXD");
    r.Integer(v::kFpFirstVolume, 1);
    r.Integer(v::kFpLastVolume, 1);
    r.Integer(v::kFpFirstRecordNumber, 1);
    r.Integer(v::kFpLastRecordNumber, p.recordCount);
    return r;
}

RecordBuffer TextRecord(const Scene& s, uint32_t sequence) {
    namespace v = ceos::vol;
    RecordBuffer r(sequence, v::kTextCode, v::kRecordLength, ' ');
    r.Ascii(v::kTextAsciiFlag, "A");
    r.Ascii(v::kTextContinuation, "");
    r.Ascii(v::kTextProduct, "PRODUCT:" + s.productId);
    r.Ascii(v::kTextProcessing, "PROCESS:SYNTHETIC " + FormatIso(s.sweepStart).substr(0, 19));
    r.Ascii(v::kTextScene, "ORBIT:" + s.sceneId);
    r.Ascii(v::kTextFormat, "BSQ");
    return r;
}

}  // namespace

std::vector<FilePlan> PlanFiles(const Scene& s) {
    std::vector<FilePlan> plans;
    const int64_t led = ceos::led::kRecordLength;
    plans.push_back({s.names.leader, ceos::vol::kClassLeader, "LEADER FILE", "MBAA", 0, kLeaderRecords, led, led});
    const int64_t imgLength = ImageRecordLength(s);
    for (int32_t k = 0; k < s.imageFiles; ++k)
        plans.push_back({s.names.images[k], ceos::vol::kClassImage, "IMAGERY FILE", "BINO", s.firstCcd + k,
                         s.numRows + 1, ceos::img::kDescriptorLength, imgLength});
    plans.push_back({s.names.trailer, ceos::vol::kClassTrailer, "TRAILER FILE", "MBAA", 0, 2,
                     ceos::trl::kDescriptorLength, TrailerRecordLength(s)});
    if (s.options.supplement == Supplement::Ours)
        plans.push_back({s.names.supplement, ceos::vol::kClassSupplement, "SUPPLEMENTAL FILE", "BINO", 0, 4,
                         ceos::sup::kDescriptorLength, SupplementMaxRecordLength(s)});
    if (s.options.supplement == Supplement::Foreign)
        plans.push_back({s.names.supplement, ceos::vol::kClassSupplement, "SUPPLEMENTAL FILE", "BINO", 0, 3,
                         ceos::sup::kDescriptorLength, kForeignRecordLength});
    return plans;
}

std::string WriteVolume(const Scene& s, const std::vector<FilePlan>& plans) {
    std::vector<uint8_t> bytes;
    const int32_t n = static_cast<int32_t>(plans.size());
    Append(bytes, VolumeDescriptor(s, n));
    for (int32_t k = 0; k < n; ++k) Append(bytes, FilePointer(static_cast<uint32_t>(k + 2), k + 1, plans[k]));
    Append(bytes, TextRecord(s, static_cast<uint32_t>(n + 2)));
    std::string path = PathIn(s, s.names.volume);
    WriteWholeFile(path, bytes);
    return path;
}

}  // namespace synth
