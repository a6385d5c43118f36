// The bridges' smaller parts: quaternions, height ranges and XML text.
#include <gtest/gtest.h>

#include <cmath>

#include "bridges/heights.h"
#include "bridges/isd/track.h"
#include "bridges/vrt/write.h"

namespace {

void Rotation(double angle, const double axis[3], double m[9]) {
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double q[4] = {std::cos(angle / 2), std::sin(angle / 2) * axis[0] / n,
                         std::sin(angle / 2) * axis[1] / n, std::sin(angle / 2) * axis[2] / n};
    QuaternionToRotation(q, m);
}

// Every branch of the matrix-to-quaternion choice: small turns (trace
// largest) and half turns about each axis (one diagonal element largest).
TEST(IsdQuaternion, MatrixRoundTripOnEveryBranch) {
    struct Case {
        double angle;
        double axis[3];
    };
    const Case cases[] = {{0.0, {0, 0, 1}},      {0.3, {1, 2, 3}},   {3.14159, {1, 0, 0}},
                          {3.14159, {0, 1, 0}},  {3.14159, {0, 0, 1}}, {3.1, {1, 1, -1}},
                          {2.5, {-0.2, 1, 0.1}}, {-1.2, {0.5, -0.5, 2}}};
    for (const Case& c : cases) {
        double m[9], q[4], back[9];
        Rotation(c.angle, c.axis, m);
        RotationToQuaternion(m, q);
        EXPECT_GE(q[0], 0.0);
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-15);
        QuaternionToRotation(q, back);
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(back[k], m[k], 2e-15) << "angle " << c.angle << " element " << k;
    }
}

TEST(BridgeHeights, ParsesRangesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        double low, high;
    };
    const Case cases[] = {{"", true, kBridgeMinHeight, kBridgeMaxHeight}, {"-100,2500", true, -100, 2500},
                          {"0,1e3", true, 0, 1000},  {"5,5", false, 0, 0},   {"9,1", false, 0, 0},
                          {"1", false, 0, 0},        {"1,", false, 0, 0},    {"a,b", false, 0, 0},
                          {"0,30000", false, 0, 0},  {"nan,1", false, 0, 0}, {"0,2 ", false, 0, 0}};
    for (const Case& c : cases) {
        HeightRange range;
        std::string reason;
        EXPECT_EQ(ParseHeightRange(c.text, &range, &reason), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(range.low, c.low);
            EXPECT_EQ(range.high, c.high);
        } else {
            EXPECT_NE(reason, "") << c.text;
        }
    }
}

// A volume named without a folder: its image files and the VRT both sit in
// the working folder, so the VRT names them relative to itself.
TEST(VrtText, FilesOfTheWorkingFolderAreNamedRelatively) {
    VrtPlan plan;
    plan.width = 10;
    plan.height = 5;
    plan.dataType = "UInt16";
    VrtSource source;
    source.path = "IMG-01-X";
    source.imageOffset = 1132;
    source.pixelOffset = 2;
    source.lineOffset = 432;
    source.columns = 10;
    plan.sources.push_back(source);
    const std::vector<VrtFile> files = VrtFiles(plan, RpcModel{}, "S.vrt");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].text.find("<SourceFilename relativeToVRT=\"1\">IMG-01-X</SourceFilename>"),
              std::string::npos) << files[0].text;
    EXPECT_NE(files[0].text.find("dataType=\"UInt16\""), std::string::npos);
    EXPECT_NE(files[0].text.find("<PixelOffset>2</PixelOffset>"), std::string::npos);
}

TEST(VrtText, EscapesEveryXmlSpecialCharacter) {
    EXPECT_EQ(XmlEscaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(XmlEscaped("plain"), "plain");
}

}  // namespace
