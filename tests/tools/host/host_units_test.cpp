// The units the text output prints beside each number, and the ISO 8601
// texts beside the split time objects.
#include <gtest/gtest.h>

#include <string>

#include "bridges/metadata/iso_time.h"
#include "output/units.h"

namespace {

TEST(HostUnits, EachQuantityHasItsUnit) {
    const struct {
        const char* path;
        const char* unit;
    } cases[] = {
        {"params.scanLineInterval", "s"},
        {"params.samples[3].time", "s"},
        {"params.samples[3].vx", "m/s"},
        {"params.samples[0].kappa", "rad"},
        {"params.cornerLonLat[5]", "deg"},
        {"params.numRows", "lines"},
        {"params.numColumns", "pixels"},
        {"params.sensorScalar", "m"},
        {"scene.corners[2].lat", "deg"},
        {"scene.sweepStartUtc.seconds", "s"},
        {"ephemeris.nodes.nodes[4].z", "m"},
        {"project.scene[0].leader.longitude", "deg"},
        {"project.pixelToGround[1].pixel[0]", "pixels"},
        {"project.groundToPixel[0].height", "m"},
        // Attitude nodes' x, y, z are no positions; a node time's members
        // other than seconds are counts; counts and flags have no unit.
        {"attitude.nodes.nodes[1].x", ""},
        {"ephemeris.nodes.nodes[0].time.minute", ""},
        {"params.sampleCount", ""},
        {"params.modelIntSettings[0]", ""},
        {"scene.spareReals[3]", ""},
        // The key is what follows the last '.', up to the first '['.
        {"x", "m"},
        {"params.cornerLonLat[1][0]", "deg"},
        {"a.b.lat[", "deg"},
        {"lat.b", ""},
        {"[3]", ""},
        {"params.", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UnitOf(c.path), c.unit) << c.path;
}

TEST(HostIsoTime, WrittenOnlyForRealDates) {
    EXPECT_EQ(IsoUtc(2006, 7, 15, 1, 23, 45.5), "2006-07-15T01:23:45.500000Z");
    EXPECT_EQ(IsoUtc(2008, 2, 29, 23, 59, 60.25), "2008-02-29T23:59:60.250000Z");  // leap second
    // Rounded once to whole microseconds, carried into the seconds.
    EXPECT_EQ(IsoUtc(2006, 7, 15, 1, 23, 45.9999996), "2006-07-15T01:23:46.000000Z");
    EXPECT_EQ(IsoUtc(0, 0, 0, 0, 0, 0.0), "");       // an unset time
    EXPECT_EQ(IsoUtc(2007, 2, 29, 0, 0, 0.0), "");   // not a leap year
    EXPECT_EQ(IsoUtc(2006, 13, 1, 0, 0, 0.0), "");
    EXPECT_EQ(IsoUtc(2006, 7, 15, 24, 0, 0.0), "");
    EXPECT_EQ(IsoUtc(2006, 7, 15, 0, 0, -0.5), "");
    EXPECT_EQ(IsoUtc(2006, 7, 15, 0, 0, 0.0 / 0.0), "");
}

TEST(HostIsoTime, FromTheModelsDayTextAndSecondsOfDay) {
    EXPECT_EQ(IsoUtcFromDayText("2006:7:15", 5025.5), "2006-07-15T01:23:45.500000Z");
    EXPECT_EQ(IsoUtcFromDayText("2006:7:15", 0.0), "2006-07-15T00:00:00.000000Z");
    EXPECT_EQ(IsoUtcFromDayText("0:0:0", 5025.5), "");
    EXPECT_EQ(IsoUtcFromDayText("2006:7:15x", 1.0), "");
    EXPECT_EQ(IsoUtcFromDayText("2006:7:15", 86400.5), "");
    EXPECT_EQ(IsoUtcFromDayText("", 1.0), "");
}

}  // namespace
