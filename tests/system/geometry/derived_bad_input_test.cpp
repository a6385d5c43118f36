// Leaders that give nothing sound to derive the supplementary records from:
// each gives a report naming the leader record and field, and no model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "ceos/reader_run.h"
#include "geometry/synth_dataset.h"

namespace {

using Bytes = std::string;
constexpr size_t kRecord = 4680;
constexpr size_t kMap = 2 * kRecord;        // map projection record
constexpr size_t kPosition = 4 * kRecord;   // platform position record
constexpr size_t kPoly = kMap + 1964;

double GetB8(const Bytes& b, size_t at) {
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

void PutB8(Bytes* b, size_t at, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int k = 7; k >= 0; --k, v >>= 8) (*b)[at + k] = static_cast<char>(v & 0xff);
}

void PutAscii(Bytes* b, size_t at, size_t width, const std::string& text) {
    std::string field(width, ' ');
    field.replace(width - text.size(), text.size(), text);
    b->replace(at, width, field);
}

struct BadCase {
    const char* name;
    std::function<void(Bytes*)> damage;
    std::string reason;  // after "LED-<scene>: "
};

void Scale(Bytes* b, size_t at, double f) { PutB8(b, at, GetB8(*b, at) * f); }

const BadCase kCases[] = {
    {"NonFinite", [](Bytes* b) { PutB8(b, kPoly + 8, std::numeric_limits<double>::quiet_NaN()); },
     "record 3 (map projection), offset 1972: polynomial coefficient is not finite"},
    {"AllZero", [](Bytes* b) { b->replace(kPoly, 8 * 320, std::string(8 * 320, '\0')); },
     "record 3 (map projection), offset 1964: image-to-ground polynomial is all zero"},
    {"NoChangeAcrossTheLine",
     [](Bytes* b) {
         for (size_t f = 0; f < 2; ++f)
             for (size_t t : {1, 3, 4, 6, 7, 8}) PutB8(b, kPoly + (f * 10 + t) * 8, 0.0);
     },
     "record 3 (map projection), offset 1972: image-to-ground polynomial does not change across the line"},
    {"OffTheEarth", [](Bytes* b) { PutB8(b, kPoly, GetB8(*b, kPoly) + 100.0); },
     "record 3 (map projection), offset 1964: image-to-ground polynomial puts a ground point off the Earth"},
    // The far side of the Earth.
    {"BehindTheEarth", [](Bytes* b) { PutB8(b, kPoly + 80, GetB8(*b, kPoly + 80) + 180.0); },
     "record 3 (map projection), offset 1964: image-to-ground polynomial puts a ground point behind the Earth "
     "as the satellite sees it"},
    // 35 degrees of longitude away at 57 degrees north: in sight, but over 2000 km off.
    {"FarFromTheSatellite", [](Bytes* b) { PutB8(b, kPoly + 80, GetB8(*b, kPoly + 80) + 35.0); },
     "record 3 (map projection), offset 1964: image-to-ground polynomial puts a ground point"},
    {"DisagreesWithTheCamera",
     [](Bytes* b) {
         Scale(b, kPoly + 8, 1.01);
         Scale(b, kPoly + 88, 1.01);
     },
     "record 3 (map projection), offset 1964: image-to-ground polynomial disagrees with the camera by"},
    {"TooFewEphemerisPoints", [](Bytes* b) { PutAscii(b, kPosition + 140, 4, "4"); },
     "record 5 (platform position), offset 140: fewer than 5 ephemeris points: the sweep cannot be interpolated"},
    {"SweepOutsideTheEphemeris", [](Bytes* b) { PutAscii(b, kPosition + 160, 22, "8.0000000000000E+04"); },
     "record 5 (platform position), offset 160: the sweep lies outside the ephemeris span"},
    // A scan rate of 0.001 lines/s (2000 lines would take 23 days of fits)
    // is no camera's: refused where it enters, before any fit.
    {"SweepTooLong", [](Bytes* b) { PutAscii(b, kMap + 748, 16, "0.001"); },
     "record 3 (map projection), offset 748: scan rate 0.001 lines/s is outside 100..10000 lines/s"},
    {"UnknownInstrument", [](Bytes* b) { b->replace(kRecord + 490, 6, "XXXXXX"); },
     "record 2 (scene header), offset 490: scene ID \"XXXXXX010002500\" names no instrument"},
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DerivedBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(DerivedBadInput, ReportsTheLeaderFieldAndGivesNoRecords) {
    SynthDataset dataset;
    std::string error;
    ASSERT_TRUE(dataset.Write("--sensor prism --view nadir --lines 2000 --no-supplement", &error)) << error;
    const std::filesystem::path dir = std::filesystem::path(dataset.volume()).parent_path();
    const std::string leaderName = dataset.truth().at("files").at("leader");
    const std::filesystem::path leader = dir / leaderName;
    Bytes bytes;
    {
        std::ifstream in(leader, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    GetParam().damage(&bytes);
    {
        std::ofstream out(leader, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ceostest::ReaderRun run(dataset.volume());
    const std::string leaderReason = leaderName + ": " + GetParam().reason;
    EXPECT_NE(run.problem.find(leaderReason), std::string::npos) << run.problem;
    EXPECT_EQ(run.attitude->count, 0);
    EXPECT_EQ(run.ephemeris->count, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DerivedBadInput, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// The derivation, too, names a coefficient that is not finite as such,
// not as the zeros that stand behind it once the block is left out.
TEST(DerivedBadInputNonFinite, TheDerivationNamesTheValue) {
    SynthDataset dataset;
    std::string error;
    ASSERT_TRUE(dataset.Write("--sensor prism --view nadir --lines 2000 --no-supplement", &error)) << error;
    const std::filesystem::path dir = std::filesystem::path(dataset.volume()).parent_path();
    const std::string leaderName = dataset.truth().at("files").at("leader");
    Bytes bytes;
    {
        std::ifstream in(dir / leaderName, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    PutB8(&bytes, kPoly + 8, std::numeric_limits<double>::quiet_NaN());
    {
        std::ofstream out(dir / leaderName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ceostest::ReaderRun run(dataset.volume());
    EXPECT_NE(run.problems.find("the records cannot be derived: " + leaderName +
                                ": record 3 (map projection), offset 1972: polynomial coefficient is not finite"),
              std::string::npos)
        << run.problems;
}

}  // namespace
