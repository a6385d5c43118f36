// What the reader says of the image files, the ground the VRT stands on:
// where each file's records and pixels lie, checked against the bytes; and
// the leader's own geolocation, checked against the writer's truth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/native_file.h"
#include "host/ceos_reader.h"
#include "host/host_runner.h"
#include "synth/synth_temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct ReaderDeleter {
    void operator()(CeosReader* r) const { CeosReader::Delete(r); }
};
using Reader = std::unique_ptr<CeosReader, ReaderDeleter>;

uint32_t BigU32(const std::string& path, uint64_t offset) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

std::string VolumeOf(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("VOL-", 0) == 0) return entry.path().string();
    return std::string();
}

Reader ReadDataset(const std::string& volume) {
    std::u16string wide;
    EXPECT_TRUE(Utf8ToWide(volume, &wide));
    Reader reader(CeosReader::Create(wide.c_str()));
    EXPECT_EQ(reader->Open(u"rb"), 0);
    return reader;
}

// Table: each sensor's files, one layout per file, lengths as the record
// headers give them (bytes 8..11, big-endian).
TEST(ReaderImageLayout, EveryFileAsItsRecordHeadersSay) {
    struct Case {
        const char* arguments;
        int files;
        int64_t pixels;
    };
    const Case cases[] = {{"--sensor prism --lines 40", 4, 4928}, {"--sensor avnir2 --lines 40", 4, 7100}};
    for (const Case& c : cases) {
        TempDir dir("layout");
        ASSERT_EQ(RunTool("orvu-synth", "--out " + Quote(dir.path()) + " " + c.arguments).exitCode, 0);
        Reader reader = ReadDataset(VolumeOf(dir.path()));
        EXPECT_EQ(reader->ImageCount(), 0) << "nothing is known before Read";
        reader->Read();
        ASSERT_EQ(reader->ImageCount(), c.files) << c.arguments;
        for (int i = 0; i < c.files; ++i) {
            CeosImageLayout layout{};
            ASSERT_EQ(reader->GetImageLayout(i, &layout), 0);
            std::string path;
            ASSERT_TRUE(WideToUtf8(layout.path, &path));
            EXPECT_EQ(layout.ccd, i + 1) << path;
            EXPECT_EQ(layout.pixels, c.pixels);
            EXPECT_EQ(layout.lines, 40);
            EXPECT_EQ(layout.bitsPerPixel, 8);
            EXPECT_EQ(layout.descriptorLength, BigU32(path, 8));
            EXPECT_EQ(layout.recordLength, BigU32(path, uint64_t(layout.descriptorLength) + 8));
            EXPECT_EQ(layout.recordLength, layout.prefixBytes + layout.pixels + layout.suffixBytes);
            EXPECT_EQ(fs::file_size(path), uint64_t(layout.descriptorLength + 40 * layout.recordLength));
            EXPECT_EQ(layout.firstLineSecondsOfDay, 5025.5) << "the default sweep starts 01:23:45.5";
        }
        CeosImageLayout untouched{};
        untouched.ccd = -7;
        EXPECT_EQ(reader->GetImageLayout(c.files, &untouched), -1);
        EXPECT_EQ(reader->GetImageLayout(-1, &untouched), -1);
        EXPECT_EQ(reader->GetImageLayout(0, nullptr), -1);
        EXPECT_EQ(untouched.ccd, -7);
    }
}

// A file whose descriptor cannot be read has no layout; the others keep theirs.
TEST(ReaderImageLayout, AnUnreadableFileHasNone) {
    TempDir dir("layout");
    ASSERT_EQ(RunTool("orvu-synth", "--out " + Quote(dir.path()) + " --sensor avnir2 --lines 8").exitCode, 0);
    std::string second;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("IMG-02-", 0) == 0) second = entry.path().string();
    ASSERT_FALSE(second.empty());
    fs::resize_file(second, 100);
    Reader reader = ReadDataset(VolumeOf(dir.path()));
    reader->Read();
    ASSERT_EQ(reader->ImageCount(), 4);
    CeosImageLayout layout{};
    EXPECT_EQ(reader->GetImageLayout(0, &layout), 0);
    EXPECT_EQ(reader->GetImageLayout(1, &layout), -1);
    EXPECT_EQ(reader->GetImageLayout(2, &layout), 0);
}

nlohmann::json Truth(const std::string& folder) {
    std::ifstream in(folder + "/truth.json");
    return nlohmann::json::parse(in);
}

// The leader's polynomial of the file under each truth grid pixel gives
// that pixel's ground point: a wrong block or column mapping would miss by
// kilometres, the polynomials' own fit misses by millimetres.
TEST(ReaderLeaderGround, TheGridPointsOfTheWritersTruth) {
    for (const char* arguments : {"--sensor prism --lines 400", "--sensor prism --view backward --lines 400",
                                  "--sensor avnir2 --lines 400"}) {
        SCOPED_TRACE(arguments);
        TempDir dir("ground");
        ASSERT_EQ(RunTool("orvu-synth", "--out " + Quote(dir.path()) + " " + arguments).exitCode, 0);
        Reader reader = ReadDataset(VolumeOf(dir.path()));
        double lat = 0, lon = 0;
        EXPECT_EQ(reader->LeaderGroundPoint(0, 0, &lat, &lon), -1) << "nothing is known before Read";
        reader->Read();
        const nlohmann::json grid = Truth(dir.path())["scene"]["grid"];
        ASSERT_EQ(grid.size(), 81u);
        for (const auto& point : grid) {
            ASSERT_EQ(reader->LeaderGroundPoint(point["column"], point["row"], &lat, &lon), 0);
            EXPECT_NEAR(lat, point["lat"].get<double>(), 2e-7) << point["column"] << " " << point["row"];
            EXPECT_NEAR(lon, point["lon"].get<double>(), 2e-7) << point["column"] << " " << point["row"];
        }
        EXPECT_EQ(reader->LeaderGroundPoint(NAN, 0, &lat, &lon), -1);
        EXPECT_EQ(reader->LeaderGroundPoint(0, 0, nullptr, &lon), -1);
    }
}

// Blank polynomials give no ground point rather than a point at 0, 0.
TEST(ReaderLeaderGround, BlankPolynomialsGiveNone) {
    TempDir dir("ground");
    ASSERT_EQ(RunTool("orvu-synth", "--out " + Quote(dir.path()) + " --sensor avnir2 --lines 8").exitCode, 0);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("LED-", 0) != 0) continue;
        std::fstream leader(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        leader.seekp(2 * 4680 + 1964);  // the map projection record's polynomial blocks
        const std::string zeros(8 * 320, '\0');
        leader.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    Reader reader = ReadDataset(VolumeOf(dir.path()));
    reader->Read();
    double lat = 1, lon = 1;
    EXPECT_EQ(reader->LeaderGroundPoint(10, 2, &lat, &lon), -1);
    EXPECT_EQ(lat, 1.0);
}

}  // namespace
