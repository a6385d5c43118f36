// Doubles written by the host's JSON output read back to the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "output/json_numbers.h"
#include "support/bits.h"

namespace {

TEST(JsonDouble, DumpAndParseKeepEveryBit) {
    const double values[] = {
        0.1, -0.0, 0.0, 1.0 / 3.0, M_PI, 6378137.0, -7.2921151467e-5,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::epsilon(), 9007199254740993.0, 1e-300, 123456789.123456789,
        FromBits(0x3FF0000000000001ull), FromBits(0x7FEFFFFFFFFFFFFEull)};
    for (double value : values) {
        const nlohmann::ordered_json tree = {{"v", JsonDouble(value)}};
        const auto back = nlohmann::ordered_json::parse(tree.dump());
        double read = 1.5;
        ASSERT_TRUE(DoubleFromJson(back["v"], &read));
        EXPECT_EQ(Bits(read), Bits(value)) << tree.dump();
    }
}

TEST(JsonDouble, NonFiniteValuesBecomeNamedStrings) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(JsonDouble(inf).dump(), "\"Infinity\"");
    EXPECT_EQ(JsonDouble(-inf).dump(), "\"-Infinity\"");
    EXPECT_EQ(JsonDouble(std::nan("")).dump(), "\"NaN\"");
    double read = 0;
    ASSERT_TRUE(DoubleFromJson(nlohmann::ordered_json::parse("\"-Infinity\""), &read));
    EXPECT_EQ(read, -inf);
    ASSERT_TRUE(DoubleFromJson(nlohmann::ordered_json::parse("\"NaN\""), &read));
    EXPECT_TRUE(std::isnan(read));
    EXPECT_FALSE(DoubleFromJson(nlohmann::ordered_json::parse("\"nan\""), &read));
    EXPECT_FALSE(DoubleFromJson(nlohmann::ordered_json::parse("null"), &read));
}

TEST(JsonDouble, IntegralDoublesStayFloatingPoint) {
    // A double 2.0 must not read back as the integer 2 in a strict reader.
    EXPECT_EQ(JsonDouble(2.0).dump(), "2.0");
    EXPECT_EQ(JsonDouble(-0.0).dump(), "-0.0");
}

}  // namespace
