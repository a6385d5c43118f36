// Each list is written out literally: the toolkit reads it as variadic
// pairs, so every value must have exactly the type its key demands.
#include "viewer/table_parameters.h"

#include "viewer/sensor_info.h"

namespace {

const UiCellCallback kEphemerisGetter = &GetEphemerisCellValue;
const UiCellCallback kAttitudeGetter = &GetAttitudeCellValue;
const UiCellCallback kIgnore = &IgnoreCellValue;
const char16_t* const kBuildFormat = u"#,##0.0000";
const char16_t* const kLoadFormat = u"#,##0.000000000000";

}  // namespace

#define ORVU_TABLE_KEYS(rowTitle, rows, columns, info)                                      \
    u"rowtitle", rowTitle, u"rowcount", int32_t{rows}, u"columncount", int32_t{columns},     \
        u"font", u"fixed", u"info", info, u"alwaysshowverticalscrollbar", int32_t{1},        \
        u"alwaysshowhorizontalscrollbar", int32_t{1}
#define ORVU_COLUMN_HEAD(index, title) u"column", int32_t{index}, u"columntitle", title, \
        u"columnwidth", int32_t{9}, u"columntype", u"double"
#define ORVU_COLUMN_TAIL(getter, info) u"editflag", int32_t{0}, u"getcellvalue", getter, \
        u"putcellvalue", kIgnore, u"cellinfo", info
#define ORVU_COLUMN(index, title, format, getter, info) \
    ORVU_COLUMN_HEAD(index, title), u"columnformat", format, ORVU_COLUMN_TAIL(getter, info)
#define ORVU_COLUMN_KEEP_FORMAT(index, title, getter, info) \
    ORVU_COLUMN_HEAD(index, title), ORVU_COLUMN_TAIL(getter, info)

void SetEphemerisTableAtBuild(UiPart* table, HostError** error) {
    void* none = nullptr;
    UiSetParameters(table, error,
                    ORVU_TABLE_KEYS(u"Ephemeris", 25, 6, u"Satillite ephemeris vectors"),
                    ORVU_COLUMN(0, u"X", kBuildFormat, kEphemerisGetter, none),
                    ORVU_COLUMN(1, u"Y", kBuildFormat, kEphemerisGetter, none),
                    ORVU_COLUMN(2, u"Z", kBuildFormat, kEphemerisGetter, none),
                    ORVU_COLUMN(3, u"Vx", kBuildFormat, kEphemerisGetter, none),
                    ORVU_COLUMN(4, u"Vy", kBuildFormat, kEphemerisGetter, none),
                    ORVU_COLUMN(5, u"Vz", kBuildFormat, kEphemerisGetter, none), u"");
}

void SetEphemerisTableAtLoad(UiPart* table, int32_t rowCount, NodeList* nodes, HostError** error) {
    void* info = nodes;
    UiSetParameters(table, error,
                    ORVU_TABLE_KEYS(u"Ephemeris", rowCount, 6, u"Satillite ephemeris vectors"),
                    ORVU_COLUMN_KEEP_FORMAT(0, u"X", kEphemerisGetter, info),
                    ORVU_COLUMN_KEEP_FORMAT(1, u"Y", kEphemerisGetter, info),
                    ORVU_COLUMN_KEEP_FORMAT(2, u"Z", kEphemerisGetter, info),
                    ORVU_COLUMN(3, u"Vx", kLoadFormat, kEphemerisGetter, info),
                    ORVU_COLUMN(4, u"Vy", kLoadFormat, kEphemerisGetter, info),
                    ORVU_COLUMN(5, u"Vz", kLoadFormat, kEphemerisGetter, info), u"");
}

namespace {

// The attitude lists differ between build and loading only in the row
// count, the cell info and the two formats.
void SetAttitudeTable(UiPart* table, int32_t rowCount, NodeList* nodes, const char16_t* format,
                      const char16_t* lastFormat, HostError** error) {
    void* info = nodes;
    UiSetParameters(table, error,
                    ORVU_TABLE_KEYS(u"Attitude", rowCount, 7, u"Satillite attitude vectors"),
                    ORVU_COLUMN(0, u"q1", format, kAttitudeGetter, info),
                    ORVU_COLUMN(1, u"q2", format, kAttitudeGetter, info),
                    ORVU_COLUMN(2, u"q3", format, kAttitudeGetter, info),
                    ORVU_COLUMN(3, u"q4", format, kAttitudeGetter, info),
                    ORVU_COLUMN(4, u"x", format, kAttitudeGetter, info),
                    ORVU_COLUMN(5, u"y", format, kAttitudeGetter, info),
                    ORVU_COLUMN(6, u"z", lastFormat, kAttitudeGetter, info), u"");
}

}  // namespace

void SetAttitudeTableAtBuild(UiPart* table, HostError** error) {
    SetAttitudeTable(table, 25, nullptr, kBuildFormat, u"#,##0.00000", error);
}

void SetAttitudeTableAtLoad(UiPart* table, int32_t rowCount, NodeList* nodes, HostError** error) {
    SetAttitudeTable(table, rowCount, nodes, kLoadFormat, kLoadFormat, error);
}
