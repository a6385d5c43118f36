#include <cmath>

#include "ceos/ceos_bounds.h"
#include "ceos/ceos_calendar.h"
#include "ceos/ceos_field_reader.h"
#include "ceos/ceos_fields.h"
#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

bool ScanRateUsable(FieldReader& fields, double rate) {
    const std::string text = fields.Text(led::kScanRate);
    if (!(rate > 0.0)) return fields.Fail(led::kScanRate.offset, "scan rate " + text + " is not positive");
    if (rate < bounds::kMinScanRate || rate > bounds::kMaxScanRate) {
        return fields.Fail(led::kScanRate.offset, "scan rate " + text + " lines/s is outside " +
                                                      "100..10000 lines/s (a line interval of " +
                                                      bounds::Figure(1.0 / rate) + " s)");
    }
    return true;
}

}  // namespace

void ParseMapProjection(const Record& record, const std::u16string& file, MapProjectionData* out,
                        Problem* problem) {
    FieldReader fields(record, file, "map projection", problem);
    MapProjectionData d;
    double rate = 0.0;
    // The line interval times every line: a rate that is not a camera's
    // refuses the model.
    fields.Refusing(true);
    if (fields.Real(led::kScanRate, "scan rate", &rate)) {
        d.scanRateSet = ScanRateUsable(fields, rate);
        if (d.scanRateSet) d.scanLineInterval = 1.0 / rate;
    }
    fields.Refusing(false);
    // A bad block spoils that block only.
    for (uint32_t b = 0; b < led::kPolynomialBlocksMax; ++b) {
        const uint32_t at = led::kPolynomialStart + b * led::kPolynomialBlockBytes;
        d.blockSet[b] = fields.B8Array(at, led::kPolynomialDoubles, "polynomial coefficient", d.polynomials[b]);
        // A block left out keeps its values as the file has them, so that
        // whoever looks at it later (the derivation) finds the value that
        // is not finite where it is, rather than the zeros behind it.
        if (!d.blockSet[b] && at + led::kPolynomialBlockBytes <= record.bytes.size()) {
            for (uint32_t i = 0; i < led::kPolynomialDoubles; ++i) {
                d.polynomials[b][i] = BigF64(record.bytes.data() + at + size_t{8} * i);
            }
        }
    }
    d.ok = true;
    *out = d;
}

void ParseRadiometric(const Record& record, const std::u16string& file, RadiometricData* out,
                      Problem* problem) {
    FieldReader fields(record, file, "radiometric", problem);
    out->operationMode = fields.Text(led::kOperationMode);
    out->ok = true;
}

namespace {

bool ReadFirstTime(FieldReader& fields, EphemerisData* ephemeris, double* seconds) {
    int64_t y = 0, m = 0, day = 0;
    if (!fields.Int(led::kFirstYear, "year", 1, 9999, &y) ||
        !fields.Int(led::kFirstMonth, "month", 1, 12, &m) ||
        !fields.Int(led::kFirstDay, "day", 1, 31, &day)) {
        return false;
    }
    if (!ValidDate(y, m, day)) return fields.Fail(led::kFirstDay.offset, "day " + std::to_string(day) + " does not exist in that month");
    if (!fields.Real(led::kFirstSeconds, "seconds of day", seconds)) return false;
    if (!(*seconds >= 0.0 && *seconds < 86400.0)) return fields.Fail(led::kFirstSeconds.offset, "seconds of day out of range");
    return MakeUtc(int32_t(y), int32_t(m), int32_t(day), *seconds, &ephemeris->startUtc);
}

bool ReadPoint(FieldReader& fields, const EphemerisData& ephemeris, double first, int64_t k, EphemerisPoint* point) {
    double v[led::kPointValues];
    for (uint32_t i = 0; i < led::kPointValues; ++i) {
        const uint32_t at = led::kPointStart + uint32_t(k) * led::kPointBytes + i * led::kPointValueWidth;
        if (!fields.Real({at, led::kPointValueWidth}, "position or velocity", &v[i])) return false;
    }
    *point = EphemerisPoint{{}, v[0], v[1], v[2], v[3], v[4], v[5]};
    const double secondsOfDay = first + double(k) * ephemeris.interval;
    const UtcDateTime& start = ephemeris.startUtc;
    return MakeUtc(start.year, start.month, start.day, secondsOfDay, &point->time) ||
           fields.Fail(led::kInterval.offset, "point times leave the calendar");
}

}  // namespace

void ParsePlatformPosition(const Record& record, const std::u16string& file, EphemerisData* out,
                           Problem* problem) {
    FieldReader fields(record, file, "platform position", problem);
    // All or nothing: without it there is no orbit, so no model.
    fields.Refusing(true);
    int64_t count = 0;
    if (!fields.Int(led::kPointCount, "point count", INT32_MIN, INT32_MAX, &count)) return;
    const uint64_t end = record.length < led::kPointAreaEnd ? record.length : led::kPointAreaEnd;
    const uint64_t fit = end > led::kPointStart ? (end - led::kPointStart) / led::kPointBytes : 0;
    if (count < 1 || uint64_t(count) > fit) {
        fields.Fail(led::kPointCount.offset, "point count " + std::to_string(count) + " does not fit the record");
        return;
    }
    EphemerisData d;
    double first = 0.0;
    if (!ReadFirstTime(fields, &d, &first)) return;
    if (!fields.Real(led::kInterval, "interval", &d.interval)) return;
    if (!(d.interval > 0.0)) {
        fields.Fail(led::kInterval.offset, "interval is not positive");
        return;
    }
    if (d.interval < bounds::kMinEphemerisInterval || d.interval > bounds::kMaxEphemerisInterval) {
        fields.Fail(led::kInterval.offset, "interval " + fields.Text(led::kInterval) + " s is outside 1..3600 s");
        return;
    }
    d.points.resize(size_t(count));
    for (int64_t k = 0; k < count; ++k) {
        if (!ReadPoint(fields, d, first, k, &d.points[size_t(k)])) return;
    }
    d.ok = true;
    *out = std::move(d);
}

}  // namespace ceos
