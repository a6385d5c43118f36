// The bridges' smaller parts: quaternions, height ranges, the VRT texts and
// the file writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "bridge_heights.h"
#include "bridge_output.h"
#include "isd_track.h"
#include "vrt_write.h"

namespace fs = std::filesystem;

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

class BridgeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/orvu-bridge-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_;
};

TEST_F(BridgeFolder, WriterReplacesFilesAndRefusesLinksFoldersAndInputs) {
    const std::string target = Path("out.vrt");
    const std::string input = Path("IMG-01-X");
    {
        std::ofstream(input) << "pixels";
    }
    const BridgeOutputs outputs{false, {input}};
    std::string reason;
    ASSERT_TRUE(WriteBridgeFile(outputs, target, "first", &reason)) << reason;
    ASSERT_TRUE(WriteBridgeFile(outputs, target, "second", &reason)) << reason;
    EXPECT_EQ(Read(target), "second");
    const std::string link = Path("link.vrt");
    fs::create_symlink(target, link);
    EXPECT_FALSE(CheckBridgeTarget(outputs, link, &reason));
    EXPECT_FALSE(WriteBridgeFile(outputs, link, "third", &reason));
    EXPECT_NE(reason.find("link"), std::string::npos) << reason;
    EXPECT_EQ(Read(target), "second");
    EXPECT_FALSE(WriteBridgeFile(outputs, input, "x", &reason));
    EXPECT_NE(reason.find("input"), std::string::npos) << reason;
    EXPECT_EQ(Read(input), "pixels");
    EXPECT_FALSE(WriteBridgeFile(outputs, dir_, "x", &reason));
    EXPECT_FALSE(WriteBridgeFile(outputs, Path("missing/out.vrt"), "x", &reason));
    EXPECT_FALSE(WriteBridgeFile(outputs, "", "x", &reason));
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) entries += entry.is_symlink() || entry.is_regular_file();
    EXPECT_EQ(entries, 3u) << "no temporary file is left behind";
}

VrtPlan TwoSources(bool mosaic, const std::string& folder) {
    VrtPlan plan;
    plan.width = mosaic ? 200 : 100;
    plan.height = 50;
    plan.mosaic = mosaic;
    plan.dataType = "Byte";
    for (int k = 0; k < 2; ++k) {
        VrtSource s;
        s.path = folder + "/IMG-0" + std::to_string(k + 1) + "-A&B";
        s.ccd = k + 1;
        s.imageOffset = 720 + 412 + (mosaic ? 16 : 0);
        s.pixelOffset = 1;
        s.lineOffset = 1000;
        s.columns = mosaic ? 100 : 100;
        s.firstColumn = mosaic ? 100 * k : 0;
        plan.sources.push_back(s);
    }
    return plan;
}

TEST_F(BridgeFolder, BandVrtNamesItsFilesBesideItAndCarriesTheRpcs) {
    const std::vector<VrtFile> files = VrtFiles(TwoSources(false, dir_), RpcModel{}, Path("S.vrt"));
    ASSERT_EQ(files.size(), 1u);
    const std::string& text = files[0].text;
    EXPECT_NE(text.find("<VRTDataset rasterXSize=\"100\" rasterYSize=\"50\">"), std::string::npos);
    EXPECT_NE(text.find("<Metadata domain=\"RPC\">"), std::string::npos);
    EXPECT_NE(text.find("<MDI key=\"LINE_NUM_COEFF\">"), std::string::npos);
    EXPECT_NE(text.find("band=\"2\" subClass=\"VRTRawRasterBand\""), std::string::npos);
    EXPECT_NE(text.find("<SourceFilename relativeToVRT=\"1\">IMG-02-A&amp;B</SourceFilename>"), std::string::npos);
    EXPECT_NE(text.find("<ImageOffset>1132</ImageOffset>"), std::string::npos);
    EXPECT_NE(text.find("<LineOffset>1000</LineOffset>"), std::string::npos);
    EXPECT_NE(text.find("<ByteOrder>MSB</ByteOrder>"), std::string::npos);
}

TEST_F(BridgeFolder, MosaicPlacesOneRawVrtPerCcdSideBySide) {
    fs::create_directory(Path("out"));
    const std::vector<VrtFile> files = VrtFiles(TwoSources(true, dir_), RpcModel{}, Path("out/S.vrt"));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[1].path, Path("out/S.ccd1.vrt"));
    EXPECT_EQ(files[2].path, Path("out/S.ccd2.vrt"));
    // The image files are not beside the VRTs: named by their full path.
    EXPECT_NE(files[1].text.find("relativeToVRT=\"0\">" + dir_ + "/IMG-01-A&amp;B<"), std::string::npos);
    EXPECT_NE(files[2].text.find("<ImageOffset>1148</ImageOffset>"), std::string::npos);
    EXPECT_EQ(files[1].text.find("domain=\"RPC\""), std::string::npos);
    const std::string& main = files[0].text;
    EXPECT_NE(main.find("<SourceFilename relativeToVRT=\"1\">S.ccd2.vrt</SourceFilename>"), std::string::npos);
    EXPECT_NE(main.find("<DstRect xOff=\"100\" yOff=\"0\" xSize=\"100\" ySize=\"50\"/>"), std::string::npos);
    EXPECT_NE(main.find("domain=\"RPC\""), std::string::npos);
}

TEST(VrtText, EscapesEveryXmlSpecialCharacter) {
    EXPECT_EQ(XmlEscaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(XmlEscaped("plain"), "plain");
}

}  // namespace
