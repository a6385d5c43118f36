#include <cmath>
#include <cstring>

#include "ceos/ceos_bounds.h"
#include "ceos/ceos_calendar.h"
#include "ceos/ceos_field_reader.h"
#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

constexpr uint32_t kMaxDescriptor = 1024 * 1024;
// 64 MiB holds some 800 000 attitude nodes, far beyond any scene.
constexpr uint32_t kMaxSupRecord = 64 * 1024 * 1024;

bool ReadTime(FieldReader& fields, uint32_t at, const char* what, UtcDateTime* out) {
    int32_t y = 0, m = 0, d = 0;
    double s = 0.0;
    if (!fields.B4({at, 4}, "year", 1, 9999, &y) || !fields.B4({at + 4, 4}, "month", 1, 12, &m) ||
        !fields.B4({at + 8, 4}, "day", 1, 31, &d) || !fields.B8(at + 16, what, &s)) {
        return false;
    }
    if (!ValidDate(y, m, d)) return fields.Fail(at + 8, "day " + std::to_string(d) + " does not exist in that month");
    if (!(s >= 0.0 && s <= 86400.0)) return fields.Fail(at + 16, std::string(what) + " out of range");
    return MakeUtc(y, m, d, s, out);
}

// A count of entries of `size` bytes from `start`, within the record.
bool ReadCount(FieldReader& fields, const Record& record, Field field, uint32_t start, uint32_t size, int32_t* n) {
    int32_t count = 0;
    if (!fields.B4(field, "count", INT32_MIN, INT32_MAX, &count)) return false;
    const uint64_t fit = record.length > start ? (record.length - start) / size : 0;
    if (count < 0 || uint64_t(count) > fit) {
        return fields.Fail(field.offset, "count " + std::to_string(count) + " does not fit the record");
    }
    *n = count;
    return true;
}

// Each node after the one before it, and its quaternion a rotation. The
// times are the nodes' places on the time line, each worked out once.
bool NodeUsable(FieldReader& fields, uint32_t at, int32_t k, const AttitudeNodeData& node, double time,
                const double* previousTime) {
    if (previousTime != nullptr && !(time > *previousTime)) {
        return fields.Fail(at + sup::kNodeSeconds.offset,
                           "node " + std::to_string(k) + " time is not after node " + std::to_string(k - 1) +
                               "'s (" + bounds::Figure(time - *previousTime) +
                               " s from it): nodes must be in time order");
    }
    const double norm = std::sqrt(node.q1 * node.q1 + node.q2 * node.q2 + node.q3 * node.q3 + node.q4 * node.q4);
    if (!(std::fabs(norm - 1.0) <= bounds::kMaxQuaternionNormError)) {
        return fields.Fail(at + sup::kNodeQ1.offset, "node " + std::to_string(k) + " quaternion norm " +
                                                         bounds::Figure(norm) + " is outside 0.9..1.1");
    }
    return true;
}

// The record's own first time and interval against its nodes: the model
// takes its times from the nodes, so a header that disagrees is listed
// and kept.
void CheckHeaderAgainstNodes(FieldReader& fields, const AttitudeData& d) {
    constexpr double kTolerance = 1.0e-3;  // s
    const double first = SecondsOnTimeLine(d.nodes.front().time);
    if (!(std::fabs(SecondsOnTimeLine(d.startUtc) - first) <= kTolerance)) {
        fields.Fail(sup::kAttSeconds.offset, "first time is " + bounds::Figure(SecondsOnTimeLine(d.startUtc) - first) +
                                                 " s from node 0's");
    }
    if (d.nodes.size() < 2) return;
    const double step = SecondsOnTimeLine(d.nodes[1].time) - first;
    if (!(std::fabs(step - d.interval) <= kTolerance)) {
        fields.Fail(sup::kAttInterval.offset, "interval " + bounds::Figure(d.interval) + " s where nodes 0 and 1 lie " +
                                                  bounds::Figure(step) + " s apart");
    }
}

bool IntervalUsable(FieldReader& fields, double interval) {
    if (!(interval > 0.0)) return fields.Fail(sup::kAttInterval.offset, "interval is not positive");
    if (interval < bounds::kMinAttitudeInterval || interval > bounds::kMaxAttitudeInterval) {
        return fields.Fail(sup::kAttInterval.offset,
                           "interval " + bounds::Figure(interval) + " s is outside 0.001..10 s");
    }
    return true;
}

void ParseAttitude(const Record& record, const std::u16string& file, AttitudeData* out, Problem* problem) {
    FieldReader fields(record, file, "attitude", problem);
    // Every node enters the model's track: a bad one refuses the attitude.
    fields.Refusing(true);
    AttitudeData d;
    d.recordNumber = record.number;
    int32_t n = 0;
    if (!ReadTime(fields, sup::kAttYear.offset, "first seconds of day", &d.startUtc) ||
        !fields.B8(sup::kAttInterval.offset, "interval", &d.interval) ||
        !ReadCount(fields, record, sup::kAttCount, sup::kAttNodeStart, sup::kAttNodeBytes, &n)) {
        return;
    }
    if (!IntervalUsable(fields, d.interval)) return;
    if (n == 0) {
        fields.Fail(sup::kAttCount.offset, "count 0: no attitude nodes");
        return;
    }
    // Reserved, not resized: thousands of nodes are not zeroed only to be
    // overwritten.
    d.nodes.reserve(size_t(n));
    double previousTime = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t at = sup::kAttNodeStart + uint32_t(k) * sup::kAttNodeBytes;
        AttitudeNodeData node;
        double v[7];
        if (!ReadTime(fields, at, "node seconds of day", &node.time) ||
            !fields.B8Array(at + sup::kNodeQ1.offset, 7, "quaternion or position", v)) {
            return;
        }
        node.q1 = v[0], node.q2 = v[1], node.q3 = v[2], node.q4 = v[3];
        node.x = v[4], node.y = v[5], node.z = v[6];
        const double time = SecondsOnTimeLine(node.time);
        if (!NodeUsable(fields, at, k, node, time, k == 0 ? nullptr : &previousTime)) return;
        d.nodes.push_back(node);
        previousTime = time;
    }
    fields.Refusing(false);
    CheckHeaderAgainstNodes(fields, d);
    d.ok = true;
    *out = std::move(d);
}

// Both matrices rotations, and the first the inverse of the second.
bool PairUsable(FieldReader& fields, uint32_t at, int32_t k, const MatrixPair& pair) {
    const std::string entry = "entry " + std::to_string(k) + " ";
    std::string defect = bounds::RotationDefect(pair.first);
    if (!defect.empty()) return fields.Fail(at + sup::kEntryFirstMatrix, entry + "first matrix " + defect);
    defect = bounds::RotationDefect(pair.second);
    if (!defect.empty()) return fields.Fail(at + sup::kEntrySecondMatrix, entry + "second matrix " + defect);
    double worst = 0.0;
    for (int i = 0; i < 9; ++i) {
        const double error = std::fabs(pair.first[i] - pair.second[(i % 3) * 3 + i / 3]);
        if (!(error <= worst)) worst = error;
    }
    if (!(worst <= bounds::kRotationTolerance)) {
        return fields.Fail(at + sup::kEntryFirstMatrix, entry + "first matrix is not the inverse of the second "
                                                                "(differs from its transpose by " +
                                                                bounds::Figure(worst) + ", bound 1e-06)");
    }
    return true;
}

void ParseConversion(const Record& record, const std::u16string& file, ConversionData* out, Problem* problem) {
    FieldReader fields(record, file, "coordinate conversion", problem);
    // Every matrix turns an orbit sample: a bad one refuses the ephemeris.
    fields.Refusing(true);
    ConversionData d;
    d.recordNumber = record.number;
    int32_t n = 0;
    if (!ReadCount(fields, record, sup::kConvCount, sup::kConvEntryStart, sup::kConvEntryBytes, &n)) return;
    d.pairs.resize(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t at = sup::kConvEntryStart + uint32_t(k) * sup::kConvEntryBytes;
        MatrixPair& pair = d.pairs[size_t(k)];
        if (!fields.B4({at, 4}, "ephemeris point index", INT32_MIN, INT32_MAX, &pair.pointIndex) ||
            !fields.B8Array(at + sup::kEntryFirstMatrix, 9, "first matrix", pair.first) ||
            !fields.B8Array(at + sup::kEntrySecondMatrix, 9, "second matrix", pair.second) ||
            !PairUsable(fields, at, k, pair)) {
            return;
        }
    }
    d.ok = true;
    *out = std::move(d);
}

bool CameraUsable(FieldReader& fields, const SensorData& d) {
    const std::string defect = bounds::RotationDefect(d.matrix);
    if (!defect.empty()) return fields.Fail(sup::kSensorMatrix, "alignment matrix " + defect);
    if (d.focalLength < bounds::kMinFocalLength || d.focalLength > bounds::kMaxFocalLength) {
        return fields.Fail(sup::kFocalLength.offset,
                           "focal length " + bounds::Figure(d.focalLength) + " m is outside 0.4..4 m");
    }
    if (d.pixelSize < bounds::kMinPitch || d.pixelSize > bounds::kMaxPitch) {
        return fields.Fail(sup::kDetectorPitch.offset,
                           "detector pitch " + bounds::Figure(d.pixelSize) + " m is outside 2e-06..3e-05 m");
    }
    if (!(std::fabs(d.rowOffset) <= bounds::kMaxRowOffset)) {
        return fields.Fail(sup::kRowOffset.offset,
                           "principal point row offset " + bounds::Figure(d.rowOffset) + " is outside -1000..1000");
    }
    return true;
}

void ParseSensor(const Record& record, const std::u16string& file, SensorData* out, Problem* problem) {
    FieldReader fields(record, file, "sensor", problem);
    // The camera of the model: a bad value refuses it.
    fields.Refusing(true);
    SensorData d;
    d.recordNumber = record.number;
    if (!fields.B8Array(sup::kSensorMatrix, 9, "alignment matrix", d.matrix) ||
        !fields.B8(sup::kFocalLength.offset, "focal length", &d.focalLength) ||
        !fields.B8(sup::kDetectorPitch.offset, "detector pitch", &d.pixelSize) ||
        !fields.B8(sup::kColumnOffset.offset, "column offset", &d.columnOffset) ||
        !fields.B8(sup::kRowOffset.offset, "row offset", &d.rowOffset)) {
        return;
    }
    if (!(d.focalLength > 0.0)) {
        fields.Fail(sup::kFocalLength.offset, "focal length is not positive");
        return;
    }
    if (!(d.pixelSize > 0.0)) {
        fields.Fail(sup::kDetectorPitch.offset, "detector pitch is not positive");
        return;
    }
    if (!CameraUsable(fields, d)) return;
    d.ok = true;
    *out = d;
}

uint32_t MinLength(uint8_t type) {
    if (type == sup::kAttitudeCode.type) return sup::kAttNodeStart;
    if (type == sup::kConversionCode.type) return sup::kConvEntryStart;
    return sup::kSensorLength;
}

bool CheckDescriptor(const RecordFile& file, Record* descriptorRecord, Problem* problem) {
    const RecordSpec spec{"supplementary file descriptor", descriptor::kDescriptorType,
                          sup::kRecordCount.End(), kMaxDescriptor, 0};
    if (!file.ReadRecord(0, 1, spec, descriptorRecord, problem)) return false;
    if (std::memcmp(descriptorRecord->bytes.data() + sup::kClass.offset, sup::kClassCode, 4) == 0) return true;
    FieldReader fields(*descriptorRecord, file.Name(), spec.kind, problem);
    return fields.Fail(sup::kClass.offset, "class \"" + fields.Text(sup::kClass) + "\" is not SPPL");
}

}  // namespace

// The descriptor's count of records against the records there; the
// records are read as they stand either way.
void CheckRecordCount(const RecordFile& file, const Record& descriptorRecord, uint32_t found, Problem* problem) {
    FieldReader fields(descriptorRecord, file.Name(), "supplementary file descriptor", problem);
    int64_t count = 0;
    if (!fields.Int(sup::kRecordCount, "record count", 0, sup::kMaxRecords, &count)) return;
    if (count != int64_t(found)) {
        fields.Fail(sup::kRecordCount.offset, "record count " + std::to_string(count) + " where the file holds " +
                                                  std::to_string(found) + " records after the descriptor");
    }
}

void ReadSupplement(const RecordFile& file, SupData* out, Problem* problem) {
    *out = SupData{};
    Record d;
    if (!CheckDescriptor(file, &d, problem)) return;
    uint64_t offset = d.length;
    uint32_t number = 2;
    for (; number < 2 + sup::kMaxRecords && offset < file.Size(); ++number) {
        Record head;
        if (!file.ReadRecord(offset, number, {"supplementary", -1, header::kLength, kMaxSupRecord,
                                              header::kLength}, &head, problem)) {
            return;
        }
        Record r;
        const RecordSpec spec{"supplementary", head.type, MinLength(head.type), kMaxSupRecord, 0};
        if (head.type == sup::kAttitudeCode.type || head.type == sup::kConversionCode.type ||
            head.type == sup::kSensorCode.type) {
            if (!file.ReadRecord(offset, number, spec, &r, problem)) return;
        }
        if (head.type == sup::kAttitudeCode.type) ParseAttitude(r, file.Name(), &out->attitude, problem);
        if (head.type == sup::kConversionCode.type) ParseConversion(r, file.Name(), &out->conversion, problem);
        if (head.type == sup::kSensorCode.type) ParseSensor(r, file.Name(), &out->sensor, problem);
        offset += head.length;
    }
    CheckRecordCount(file, d, number - 2, problem);
}

}  // namespace ceos
