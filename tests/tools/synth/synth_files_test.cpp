// The written file set: names, sizes, sparseness and the raw records.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "ceos/ceos_layout.h"
#include "record_buffer.h"
#include "synth_dataset.h"
#include "synth_temp_dir.h"

using namespace synth;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path, size_t limit = 1 << 20) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

uint32_t B4(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

std::string Text(const std::vector<uint8_t>& b, size_t at, const ceos::Field& f) {
    return std::string(b.begin() + static_cast<long>(at + f.offset), b.begin() + static_cast<long>(at + f.End()));
}

Scene Make(const std::string& dir, Sensor sensor, View view, int64_t lines, bool lower = false) {
    Options o;
    o.sensor = sensor;
    o.view = view;
    o.lines = lines;
    o.outDir = dir;
    o.lowerCase = lower;
    o.seed = 7;
    o.start = *ParseInstant("2007-03-01T10:20:30.750");
    return BuildScene(o);
}

}  // namespace

TEST(SynthFiles, NamesFollowTheFileSetRules) {
    TempDir dir("names");
    struct Case {
        Sensor sensor;
        View view;
        bool lower;
        const char* prefix;
        const char* product;  // PRISM's ends in the view letter
        size_t images;
    } cases[] = {{Sensor::Prism, View::Nadir, false, "ALPSMN", "-O1B1___N", 4},
                 {Sensor::Prism, View::Forward, false, "ALPSMF", "-O1B1___F", 4},
                 {Sensor::Prism, View::Backward, true, "alpsmb", "-o1b1___b", 4},
                 {Sensor::Avnir2, View::Nadir, false, "ALAV2A", "-O1B1___", 4}};
    for (const Case& c : cases) {
        const Scene s = Make(dir.path(), c.sensor, c.view, 10, c.lower);
        ASSERT_EQ(s.sceneId.size(), 15u);
        const std::string part = s.names.volume.substr(4);
        EXPECT_EQ(part.substr(0, 6), c.prefix);
        EXPECT_EQ(part.substr(15), c.product);
        EXPECT_EQ(s.names.leader, (c.lower ? "led-" : "LED-") + part);
        ASSERT_EQ(s.names.images.size(), c.images);
        EXPECT_EQ(s.names.images[0], (c.lower ? "img-01-" : "IMG-01-") + part);
        EXPECT_EQ(s.names.images.back().substr(0, 7), (c.lower ? "img-0" : "IMG-0") + std::to_string(c.images) + "-");
    }
}

TEST(SynthFiles, FullSizeImagesAreSparse) {
    TempDir dir("sparse");
    const Scene s = Make(dir.path(), Sensor::Prism, View::Nadir, 0);
    ASSERT_EQ(s.numRows, 16000);
    const std::vector<std::string> paths = WriteDataset(s);
    ASSERT_EQ(paths.size(), 4u + 4u + 1u);
    const uintmax_t expected = 720 + 16000ull * (412 + 4928);
    for (const std::string& name : s.names.images) {
        const std::string path = dir.path() + "/" + name;
        EXPECT_EQ(std::filesystem::file_size(path), expected);
#ifndef _WIN32  // Windows' stat reports no allocated blocks
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_LT(static_cast<long long>(st.st_blocks) * 512, 64 * 1024) << name;
#endif
    }
}

TEST(SynthFiles, ImageRecordsCarryTheLineTimes) {
    TempDir dir("prefix");
    const Scene s = Make(dir.path(), Sensor::Prism, View::Nadir, 1000);
    WriteDataset(s);
    const std::string path = dir.path() + "/" + s.names.images[2];
    std::ifstream in(path, std::ios::binary);
    const int64_t length = 412 + 4928;
    for (int64_t line : {int64_t(0), int64_t(999)}) {
        std::vector<uint8_t> prefix(34);
        in.seekg(720 + line * length);
        in.read(reinterpret_cast<char*>(prefix.data()), 34);
        EXPECT_EQ(B4(prefix, ceos::img::kLineNumber.offset), uint32_t(line + 1));
        EXPECT_EQ(B4(prefix, ceos::img::kCcdNumber.offset), 3u);
        // 0.3702491 ms a line, rounded to the microsecond.
        const int64_t micros = MicrosOfDay(s.sweepStart) + (line * 3702491 + 5000) / 10000;
        EXPECT_EQ(B4(prefix, ceos::img::kScanStartMs.offset), uint32_t(micros / 1000));
        EXPECT_EQ(prefix[24] * 256 + prefix[25], int(micros % 1000));
        EXPECT_EQ(B4(prefix, ceos::header::kRecordLength.offset), uint32_t(length));
    }
}

TEST(SynthFiles, VolumePointsAtEveryFile) {
    TempDir dir("volume");
    const Scene s = Make(dir.path(), Sensor::Avnir2, View::Nadir, 700);
    WriteDataset(s);
    const std::vector<uint8_t> vol = ReadAll(dir.path() + "/" + s.names.volume);
    const size_t n = 4 + 4;  // leader, four bands, trailer, supplement
    ASSERT_EQ(vol.size(), (n - 1 + 2) * 360u);
    EXPECT_EQ(std::stoi(Text(vol, 0, ceos::vol::kFilePointerCount)), int(n - 1));
    int images = 0;
    for (size_t k = 1; k < n; ++k) {
        const size_t at = k * 360;
        EXPECT_EQ(vol[at + 5], ceos::vol::kFilePointerCode.type);
        if (Text(vol, at, ceos::vol::kFpClassCode) == "IMGY") {
            ++images;
            EXPECT_EQ(vol[at + ceos::vol::kFpCcdDigit], '0' + images);
        }
    }
    EXPECT_EQ(images, 4);
    const std::vector<uint8_t> sup = ReadAll(dir.path() + "/" + s.names.supplement);
    EXPECT_EQ(Text(sup, 0, ceos::sup::kClass), "SPPL");
    size_t at = 0, records = 0;
    while (at + 12 <= sup.size()) {
        at += B4(sup, at + 8);
        ++records;
    }
    EXPECT_EQ(at, sup.size());
    EXPECT_EQ(records, 4u);
}

TEST(SynthFiles, TruthSidecarStatesTheGeometryWritten) {
    TempDir dir("truth");
    const Scene s = Make(dir.path(), Sensor::Prism, View::Forward, 800);
    const std::vector<std::string> paths = WriteDataset(s);
    ASSERT_EQ(std::filesystem::path(paths.back()), std::filesystem::path(dir.path()) / "truth.json");
    std::ifstream in(paths.back());
    const nlohmann::json truth = nlohmann::json::parse(in);
    EXPECT_EQ(truth["scene"]["sceneId"], s.sceneId);
    EXPECT_EQ(truth["files"]["volume"], s.names.volume);
    EXPECT_EQ(truth["scene"]["sweepStart"]["msOfDay"], MicrosOfDay(s.sweepStart) / 1000);
    const auto& corners = truth["scene"]["corners"];
    ASSERT_EQ(corners.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(corners[k]["lat"].get<double>(), s.corners[k].geodetic.latitude);
        EXPECT_EQ(corners[k]["lonWritten"].get<double>(),
                  std::strtod(FixedText(s.corners[k].geodetic.longitude, 16).c_str(), nullptr));
    }
    EXPECT_EQ(corners[2]["column"].get<double>(), s.numColumns - 1);
    EXPECT_EQ(corners[2]["row"].get<double>(), s.numRows - 1);
    EXPECT_EQ(truth["attitude"]["nodes"].size(), s.attitude.size());
    EXPECT_EQ(truth["sensor"]["focalLength"].get<double>(), 1.939);
}

namespace {

std::vector<uint8_t> WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Every record's sequence number is its place in its file, from 1: the
// walk by the lengths at 8 meets 1, 2, 3 ... to the file's end.
TEST(SynthFiles, RecordsAreNumberedThroughEachFile) {
    TempDir dir("sequence");
    Options o;
    o.lines = 12;
    o.pixels = true;  // every image record written, so the walk can check each
    o.outDir = dir.path();
    o.start = *ParseInstant("2006-07-15T01:23:45.500");
    const Scene s = BuildScene(o);
    WriteDataset(s);
    std::vector<std::string> names = {s.names.volume, s.names.leader, s.names.trailer, s.names.supplement};
    names.insert(names.end(), s.names.images.begin(), s.names.images.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> b = WholeFile(dir.path() + "/" + name);
        size_t at = 0;
        uint32_t expected = 1;
        while (at + 12 <= b.size()) {
            ASSERT_EQ(B4(b, at), expected) << "at byte " << at;
            const uint32_t length = B4(b, at + 8);
            ASSERT_GE(length, 12u);
            at += length;
            ++expected;
        }
        EXPECT_EQ(at, b.size());
        if (name == s.names.images.front()) {
            EXPECT_EQ(expected - 1, uint32_t(s.numRows + 1));
        }
    }
}
