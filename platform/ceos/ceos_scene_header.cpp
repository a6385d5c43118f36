#include <algorithm>
#include <charconv>
#include <iterator>

#include "ceos/ceos_calendar.h"
#include "ceos/ceos_field_reader.h"
#include "ceos/ceos_fields.h"
#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

bool ParseDigits(const std::string& s, size_t at, size_t n, int32_t* out) {
    if (at + n > s.size()) return false;
    int32_t v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// "ss" or "ss.fff..." (colon form) or "ssfff..." (compact form) at `at`.
bool ParseSeconds(const std::string& s, size_t at, bool compact, double* out) {
    std::string text = s.substr(at < s.size() ? at : s.size());
    if (compact && text.size() > 2) text.insert(2, ".");
    if (text.size() < 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return false;
    if (text.size() > 2 && (text[2] != '.' || text.size() == 3)) return false;
    for (size_t i = 3; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "YYYY-MM-DDThh:mm:ss[.fff...][Z]" or with a blank for the T.
bool IsoTimeFields(std::string s, int32_t f[5], double* seconds) {
    if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.pop_back();
    if (s.size() < 19 || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':') return false;
    return ParseDigits(s, 0, 4, &f[0]) && ParseDigits(s, 5, 2, &f[1]) && ParseDigits(s, 8, 2, &f[2]) &&
           ParseDigits(s, 11, 2, &f[3]) && ParseDigits(s, 14, 2, &f[4]) && ParseSeconds(s, 17, false, seconds);
}

bool SplitCenterTime(const std::string& s, int32_t f[5], double* seconds) {
    if (s.size() > 4 && s[4] == '-') return IsoTimeFields(s, f, seconds);
    if (!ParseDigits(s, 0, 4, &f[0]) || !ParseDigits(s, 4, 2, &f[1]) || !ParseDigits(s, 6, 2, &f[2])) return false;
    if (s.size() > 8 && s[8] == ' ') {
        if (s.size() < 17 || s[11] != ':' || s[14] != ':') return false;
        return ParseDigits(s, 9, 2, &f[3]) && ParseDigits(s, 12, 2, &f[4]) && ParseSeconds(s, 15, false, seconds);
    }
    return ParseDigits(s, 8, 2, &f[3]) && ParseDigits(s, 10, 2, &f[4]) && ParseSeconds(s, 12, true, seconds);
}

bool CornerOnEarth(FieldReader& fields, uint32_t at, const CornerPoint& c) {
    if (c.lat < -90.0 || c.lat > 90.0) {
        return fields.Fail(at, "corner latitude " + fields.Text({at, led::kCornerWidth}) + " is outside -90..90");
    }
    if (c.lon < -180.0 || c.lon > 360.0) {
        return fields.Fail(at + led::kCornerWidth, "corner longitude " +
                                                       fields.Text({at + led::kCornerWidth, led::kCornerWidth}) +
                                                       " is outside -180..360");
    }
    return true;
}

// All four corners or none: a partial footprint is worse than none.
void ReadCorners(FieldReader& fields, SceneHeaderData* header) {
    // The file holds UL, UR, LL, LR; the record wants UL, UR, LR, LL.
    static const int kTarget[4] = {0, 1, 3, 2};
    CornerPoint corners[4]{};
    bool ok = true, set = false;
    // The corners go into the model's record: without all four the model
    // has no footprint, so a bad one refuses it.
    fields.Refusing(true);
    for (uint32_t i = 0; i < led::kCornerCount && ok; ++i) {
        const uint32_t at = led::kCornerStart + i * 2 * led::kCornerWidth;
        CornerPoint& c = corners[kTarget[i]];
        ok = fields.Real({at, led::kCornerWidth}, "corner latitude", &c.lat, &set) &&
             fields.Real({at + led::kCornerWidth, led::kCornerWidth}, "corner longitude", &c.lon, &set) &&
             CornerOnEarth(fields, at, c);
    }
    fields.Refusing(false);
    if (!ok) return;
    std::copy(std::begin(corners), std::end(corners), std::begin(header->corners));
    header->cornersSet = true;
}

bool ReadSunAngle(FieldReader& fields, Field field, const char* what, int32_t* out) {
    int64_t value = 0;
    if (fields.Text(field).empty()) return true;  // not set
    if (!fields.Int(field, what, -360, 360, &value)) return false;
    *out = int32_t(value);
    return true;
}

}  // namespace

bool ParseCenterTime(const std::string& text, UtcDateTime* out, double* secondsOfDay) {
    int32_t f[5];
    double seconds = 0.0;
    if (!SplitCenterTime(text, f, &seconds)) return false;
    if (!ValidDate(f[0], f[1], f[2]) || f[3] > 23 || f[4] > 59 || seconds > 60.0) return false;
    *out = UtcDateTime{};
    out->year = f[0];
    out->month = f[1];
    out->day = f[2];
    out->hour = f[3];
    out->minute = f[4];
    out->seconds = seconds;
    *secondsOfDay = double(f[3]) * 3600.0 + double(f[4]) * 60.0 + seconds;
    return true;
}

namespace {

bool ReadSize(FieldReader& fields, Field field, const char* what, int64_t hi, int32_t* out) {
    int64_t value = 0;
    if (!fields.Int(field, what, 1, hi, &value)) return false;
    *out = int32_t(value);
    return true;
}

void ReadCenterTime(FieldReader& fields, SceneHeaderData* header) {
    const std::string centre = fields.Text(led::kCenterTime);
    if (centre.empty()) return;
    header->centerTimeBlank = false;
    header->centerTimeSet = ParseCenterTime(centre, &header->centerUtc, &header->centerSecondsOfDay) ||
                       fields.Fail(led::kCenterTime.offset, "scene centre time \"" + centre + "\" is malformed");
}

}  // namespace

// Every field on its own: a malformed one leaves its member unset, notes
// the problem and the others are still read.
void ParseSceneHeader(const Record& record, const std::u16string& file, SceneHeaderData* out,
                      Problem* problem) {
    FieldReader fields(record, file, "scene header", problem);
    SceneHeaderData d;
    d.sceneId = fields.Text(led::kSceneId);
    bool set = false;
    d.centerLatSet = fields.Real(led::kCenterLat, "scene centre latitude", &d.centerLat, &set) && set;
    set = false;
    d.centerLonSet = fields.Real(led::kCenterLon, "scene centre longitude", &d.centerLon, &set) && set;
    d.columnsSet = ReadSize(fields, led::kPixelsPerLine, "pixels per line", 1000000, &d.numColumns);
    d.rowsSet = ReadSize(fields, led::kLineCount, "number of lines", 100000000, &d.numRows);
    d.sunElevationSet = ReadSunAngle(fields, led::kSunElevationDigits, "sun elevation", &d.sunElevation);
    d.sunAzimuthSet = ReadSunAngle(fields, led::kSunAzimuthDigits, "sun azimuth", &d.sunAzimuth);
    ReadCorners(fields, &d);
    ReadCenterTime(fields, &d);
    d.ok = true;
    *out = d;
}

}  // namespace ceos
