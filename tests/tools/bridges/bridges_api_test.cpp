// The bridges library through its C interface, called as a foreign program
// calls it: scenes from synthetic volumes, the RPC fit evaluated by a
// second reading of RPC00B, the raw layout against the files' own record
// headers, and every refusal with its reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/host_runner.h"
#include "orvu/bridges.h"
#include "synth/synth_temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Member(const std::string& folder, const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path().string();
    return std::string();
}

// Bytes 8..11 of the file's first record (its length), big-endian.
int64_t DescriptorLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(8);
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    return (int64_t(b[0]) << 24) | (int64_t(b[1]) << 16) | (int64_t(b[2]) << 8) | b[3];
}

std::string Taken(char* text) {
    std::string out = text != nullptr ? text : "";
    orvuBridgeFree(text);
    return out;
}

// RPC00B read again from its definition: the twenty terms in GDAL's order.
double Ratio(const double num[20], const double den[20], double p, double l, double h) {
    const double t[20] = {1, l, p, h, l * p, l * h, p * h, l * l, p * p, h * h, p * l * h, l * l * l, l * p * p,
                          l * h * h, l * l * p, p * p * p, p * h * h, l * l * h, p * p * h, h * h * h};
    double n = 0.0, d = 0.0;
    for (int k = 0; k < 20; ++k) {
        n += num[k] * t[k];
        d += den[k] * t[k];
    }
    return n / d;
}

struct Scene {
    TempDir dir{"bridges-api"};
    std::string volume;
    OrvuBridgeScene* scene = nullptr;
    explicit Scene(const std::string& arguments) {
        EXPECT_EQ(RunTool("orvu-synth", "--out " + Quote(dir.path()) + " " + arguments).exitCode, 0);
        volume = Member(dir.path(), "VOL-");
        char* reason = nullptr;
        scene = orvuBridgeSceneOpen(nullptr, volume.c_str(), &reason);
        EXPECT_NE(scene, nullptr) << Taken(reason);
    }
    ~Scene() { orvuBridgeSceneRelease(scene); }
};

TEST(BridgesApi, TheFitMapsTheModelsGroundPointsToTheirPixels) {
    struct Case {
        const char* arguments;
        int columns, avnir;
    };
    for (const Case& c : {Case{"--sensor prism --lines 300", 19584, 0}, Case{"--sensor avnir2 --lines 300", 7100, 1}}) {
        Scene s(c.arguments);
        ASSERT_NE(s.scene, nullptr);
        const OrvuBridgeSceneInfo* info = orvuBridgeSceneInfo(s.scene);
        EXPECT_EQ(info->columns, c.columns);
        EXPECT_EQ(info->rows, 300);
        EXPECT_EQ(info->isAvnir, c.avnir);
        EXPECT_EQ(std::string(info->volumePath), s.volume);
        OrvuRpc rpc;
        OrvuRpcFigures figures;
        char* reason = nullptr;
        ASSERT_EQ(orvuBridgeFitRpc(s.scene, -500.0, 9000.0, &rpc, &figures, &reason), ORVU_RPC_OK)
            << Taken(reason);
        EXPECT_EQ(reason, nullptr);
        EXPECT_EQ(figures.fitPoints, 7 * 7 * 5);
        EXPECT_EQ(figures.checkPoints, 14 * 14 * 6);
        EXPECT_LE(figures.maxResidual, figures.residualBound);
        for (const double u : {0.0, 1234.5, c.columns - 1.0}) {
            for (const double h : {-200.0, 3000.0}) {
                double lat = 0.0, lon = 0.0;
                ASSERT_EQ(orvuBridgeImageToGround(s.scene, u, 123.0, h, &lat, &lon), 0);
                const double p = (lat - rpc.latOff) / rpc.latScale, l = (lon - rpc.lonOff) / rpc.lonScale;
                const double n = (h - rpc.heightOff) / rpc.heightScale;
                EXPECT_NEAR(Ratio(rpc.lineNum, rpc.lineDen, p, l, n) * rpc.lineScale + rpc.lineOff, 123.0, 0.01);
                EXPECT_NEAR(Ratio(rpc.sampNum, rpc.sampDen, p, l, n) * rpc.sampScale + rpc.sampOff, u, 0.01);
                double column = 0.0, row = 0.0;
                ASSERT_EQ(orvuBridgeGroundToImage(s.scene, lat, lon, h, &column, &row), 0);
                EXPECT_NEAR(column, u, 1e-6);
                EXPECT_NEAR(row, 123.0, 1e-6);
            }
        }
        char** items = orvuBridgeRpcItems(&rpc);
        ASSERT_NE(items, nullptr);
        int count = 0;
        while (items[count] != nullptr) ++count;
        EXPECT_EQ(count, 20);
        EXPECT_EQ(std::string(items[2]).rfind("LINE_OFF=", 0), 0u);
        orvuBridgeFreeList(items);
        const std::string text = Taken(orvuBridgeRpcText(&rpc));
        EXPECT_NE(text.find("\nLINE_NUM_COEFF_20: "), std::string::npos);
        const std::string isd = Taken(orvuBridgeIsd(s.scene, -500.0, 9000.0, &reason));
        EXPECT_NE(isd.find("\"name_model\": \"USGS_ASTRO_LINE_SCANNER_SENSOR_MODEL\""), std::string::npos);
    }
}

// PRISM: the CCD files side by side, each less 16 columns at either edge;
// the first used pixel after the file descriptor, the prefix and 16 pixels.
TEST(BridgesApi, ThePrismLayoutPlacesEachCcdFilesInnerColumns) {
    Scene s("--sensor prism --lines 40");
    ASSERT_NE(s.scene, nullptr);
    char* reason = nullptr;
    OrvuRawLayout* layout = orvuBridgeRawLayout(s.scene, &reason);
    ASSERT_NE(layout, nullptr) << Taken(reason);
    EXPECT_EQ(layout->mosaic, 1);
    EXPECT_EQ(layout->bitsPerPixel, 8);
    ASSERT_EQ(layout->count, 4);
    int64_t next = 0;
    for (int32_t i = 0; i < layout->count; ++i) {
        const OrvuRawSource& source = layout->sources[i];
        EXPECT_EQ(source.ccd, i + 1);
        EXPECT_EQ(source.columns, 4928 - 2 * ORVU_PRISM_OVERLAP_COLUMNS);
        EXPECT_EQ(source.firstColumn, next);
        EXPECT_EQ(source.imageOffset, DescriptorLength(source.path) + 412 + ORVU_PRISM_OVERLAP_COLUMNS);
        next += source.columns;
    }
    EXPECT_EQ(next, layout->width);
    orvuBridgeRawLayoutRelease(layout);
}

// Which volume a path stands for: a member's name, a folder, a folder
// without one.
TEST(BridgesApi, AMembersNameAndAFolderNameTheirVolume) {
    Scene s("--sensor avnir2 --lines 20");
    const std::string volume = s.volume;
    for (const std::string& path : {volume, Member(s.dir.path(), "IMG-02-"), Member(s.dir.path(), "LED-"),
                                    s.dir.path()}) {
        char* reason = nullptr;
        const std::string named = Taken(orvuBridgeVolumeOf(path.c_str(), &reason));
        const std::string why = Taken(reason);
        EXPECT_EQ(named, volume) << path;
        EXPECT_EQ(why, "");
    }
    TempDir empty("bridges-empty");
    char* reason = nullptr;
    EXPECT_EQ(orvuBridgeVolumeOf(empty.path().c_str(), &reason), nullptr);
    EXPECT_NE(Taken(reason).find("holds 0 VOL- files, not one"), std::string::npos);
    EXPECT_EQ(orvuBridgeIsVolume(nullptr, volume.c_str(), &reason), 1);
    EXPECT_EQ(orvuBridgeIsVolume(nullptr, Member(s.dir.path(), "LED-").c_str(), &reason), 0);
}

// One row per refusal: what is asked, and the reason given.
TEST(BridgesApi, EveryRefusalGivesItsReason) {
    Scene s("--sensor avnir2 --lines 20");
    ASSERT_NE(s.scene, nullptr);
    OrvuRpc rpc;
    OrvuRpcFigures figures;
    char* reason = nullptr;
    EXPECT_EQ(orvuBridgeSceneOpen(nullptr, nullptr, &reason), nullptr);
    EXPECT_EQ(Taken(reason), "no volume path");
    const std::string missing = s.dir.path() + "/VOL-NONE";
    EXPECT_EQ(orvuBridgeSceneOpen(nullptr, missing.c_str(), &reason), nullptr);
    EXPECT_NE(Taken(reason).find("the plug-in could not read the dataset " + missing), std::string::npos);
    EXPECT_EQ(orvuBridgeSceneOpen("no-such-plugin.so", s.volume.c_str(), &reason), nullptr);
    EXPECT_NE(Taken(reason).find("cannot load plug-in no-such-plugin.so"), std::string::npos);
    EXPECT_EQ(orvuBridgeFitRpc(s.scene, 100.0, 100.0, &rpc, &figures, &reason), ORVU_RPC_FAILED);
    EXPECT_EQ(Taken(reason), "the height range wants LOW < HIGH, both within +-20000 m");
    EXPECT_EQ(orvuBridgeIsd(s.scene, -30000.0, 0.0, &reason), nullptr);
    EXPECT_EQ(Taken(reason), "the height range wants LOW < HIGH, both within +-20000 m");
    EXPECT_EQ(orvuBridgeSceneFromParams(nullptr, nullptr, nullptr, &reason), nullptr);
    EXPECT_EQ(Taken(reason), "no parameter record");
    EXPECT_EQ(orvuBridgeFitRpc(nullptr, 0.0, 1.0, &rpc, &figures, &reason), ORVU_RPC_FAILED);
    EXPECT_EQ(Taken(reason), "no scene");
    // A short image file: the scene stands, its pixels do not.
    const std::string image = Member(s.dir.path(), "IMG-03-");
    fs::resize_file(image, fs::file_size(image) - 100);
    EXPECT_EQ(orvuBridgeRawLayout(s.scene, &reason), nullptr);
    EXPECT_NE(Taken(reason).find(": shorter than its 20 image records"), std::string::npos);
    orvuBridgeSceneRelease(nullptr);
    orvuBridgeRawLayoutRelease(nullptr);
    orvuBridgeFreeList(nullptr);
}

}  // namespace
