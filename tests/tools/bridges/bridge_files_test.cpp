// The bridges' files: the writer and the VRT texts, in a temporary folder.
// Under wine, which makes no symbolic links, the link case is left out.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bridges/output.h"
#include "output/safe_file.h"
#include "bridges/vrt/write.h"

namespace fs = std::filesystem;

namespace {

class BridgeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "orvu-bridge-XXXXXX").string();
        ASSERT_NE(mkdtemp(&name[0]), nullptr);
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
    const std::string second = std::string(kXmlGeneratorMark) + "0.1 -->\nsecond";
    ASSERT_TRUE(WriteBridgeFile(outputs, target, std::string(kXmlGeneratorMark) + "0.1 -->\nfirst", &reason))
        << reason;
    ASSERT_TRUE(WriteBridgeFile(outputs, target, second, &reason)) << reason;
    EXPECT_EQ(Read(target), second);
    // A file of the same name that orvu-host did not write stays.
    const std::string theirs = Path("theirs.vrt");
    {
        std::ofstream(theirs) << "<VRTDataset/>";
    }
    EXPECT_FALSE(WriteBridgeFile(outputs, theirs, second, &reason));
    EXPECT_NE(reason.find("did not write it"), std::string::npos) << reason;
    EXPECT_EQ(Read(theirs), "<VRTDataset/>");
    fs::remove(theirs);
    const std::string link = Path("link.vrt");
    std::error_code noLink;
    fs::create_symlink(target, link, noLink);
#ifndef _WIN32
    ASSERT_FALSE(noLink) << noLink.message();
#endif
    if (!noLink) {
        EXPECT_FALSE(CheckBridgeTarget(outputs, link, &reason));
        EXPECT_FALSE(WriteBridgeFile(outputs, link, "third", &reason));
        EXPECT_NE(reason.find("link"), std::string::npos) << reason;
        EXPECT_EQ(Read(target), second);
    }
    EXPECT_FALSE(WriteBridgeFile(outputs, input, "x", &reason));
    EXPECT_NE(reason.find("input"), std::string::npos) << reason;
    EXPECT_EQ(Read(input), "pixels");
    EXPECT_FALSE(WriteBridgeFile(outputs, dir_, "x", &reason));
    EXPECT_FALSE(WriteBridgeFile(outputs, Path("missing/out.vrt"), "x", &reason));
    EXPECT_FALSE(WriteBridgeFile(outputs, "", "x", &reason));
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) entries += entry.is_symlink() || entry.is_regular_file();
    EXPECT_EQ(entries, noLink ? 2u : 3u) << "no temporary file is left behind";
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
    // AVNIR-2's bands by their colour.
    EXPECT_NE(text.find("band=\"1\" subClass=\"VRTRawRasterBand\">\n    <Description>Blue (0.42-0.50 um)</Description>\n"
                        "    <ColorInterp>Blue</ColorInterp>"),
              std::string::npos) << text;
    EXPECT_NE(text.find("<ColorInterp>Green</ColorInterp>"), std::string::npos);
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

}  // namespace
