#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/bits.h"
#include "viewer/sensor_info.h"

namespace {

using Getter = int32_t (*)(void*, int32_t, uint32_t, double*);

struct Fixture {
    EphemerisNode eph[2];
    AttitudeNode att[2];
    NodeList ephList{2, 0, eph};
    NodeList attList{2, 0, att};
    Fixture() {
        for (int r = 0; r < 2; ++r) {
            eph[r] = EphemerisNode{nullptr, 10.0 + r, 20.0 + r, 30.0 + r, 40.0 + r, 50.0 + r, 60.0 + r};
            att[r] = AttitudeNode{nullptr, 1.5 + r, 2.5 + r, 3.5 + r, 4.5 + r, 5.5 + r, 6.5 + r, 7.5 + r};
        }
    }
};

TEST(ViewerCellGetters, KnownColumnsGiveTheNodeValue) {
    Fixture f;
    for (int32_t row = 0; row < 2; ++row) {
        for (uint32_t c = 0; c < 6; ++c) {
            double v = 0;
            EXPECT_EQ(GetEphemerisCellValue(&f.ephList, row, c, &v), 1);
            EXPECT_EQ(Bits(v), Bits(10.0 * (c + 1) + row));
        }
        for (uint32_t c = 0; c < 7; ++c) {
            double v = 0;
            EXPECT_EQ(GetAttitudeCellValue(&f.attList, row, c, &v), 1);
            EXPECT_EQ(Bits(v), Bits(1.5 + c + row));
        }
    }
}

TEST(ViewerCellGetters, UnknownAndNegativeColumnsAnswerOneAndWriteNothing) {
    Fixture f;
    const double sentinel = -1234.5678;
    struct Case {
        Getter getter;
        void* info;
        uint32_t column;
    };
    const Case cases[] = {
        {&GetEphemerisCellValue, &f.ephList, 6},
        {&GetEphemerisCellValue, &f.ephList, static_cast<uint32_t>(-1)},
        {&GetAttitudeCellValue, &f.attList, 7},
        {&GetAttitudeCellValue, &f.attList, static_cast<uint32_t>(-1)},
        {&GetAttitudeCellValue, &f.attList, 0x80000000u},
        {&IgnoreCellValue, &f.attList, 0},
        {&IgnoreCellValue, nullptr, 0},
    };
    for (const Case& c : cases) {
        double v = sentinel;
        EXPECT_EQ(c.getter(c.info, 1, c.column, &v), 1);
        EXPECT_EQ(Bits(v), Bits(sentinel));
    }
}

TEST(ViewerCellGetters, NullInfoAndRowsOutsideTheListAnswerZero) {
    Fixture f;
    const double sentinel = 99.0;
    for (Getter g : {static_cast<Getter>(&GetEphemerisCellValue), static_cast<Getter>(&GetAttitudeCellValue)}) {
        void* info = g == &GetEphemerisCellValue ? static_cast<void*>(&f.ephList) : &f.attList;
        for (int32_t row : {2, 3, 1000000, -1, INT32_MIN}) {
            double v = sentinel;
            EXPECT_EQ(g(info, row, 0, &v), 0) << row;
            EXPECT_EQ(Bits(v), Bits(sentinel));
        }
        double v = sentinel;
        EXPECT_EQ(g(nullptr, 0, 0, &v), 0);
        EXPECT_EQ(Bits(v), Bits(sentinel));
    }
}

}  // namespace
