// Every model against the product itself: datasets whose supplementary
// camera is turned, or one of whose bands is displaced, written by
// orvu-synth; explain, check and the bridges say how far each file's own
// leader polynomial lies from the model. The expected figures come from
// what the writer was told, not from the host's computation: a turn of
// 20" is 20" over the detector's angular pitch in pixels, and a band moved
// by 1.5 rows and -0.8 columns lies that far off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr double kArcsec = 3.14159265358979323846 / 180.0 / 3600.0;
// PRISM's camera: 1.939 m focal length, 7 um pitch.
const double kTurnedPixels = 20.0 * kArcsec * 1.939 / 7e-6;

class SynthDir {
public:
    explicit SynthDir(const std::string& arguments) {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("orvu-leader-" + std::to_string(seed()));
        fs::create_directories(dir_);
        const HostRun run = RunTool("orvu-synth", arguments + " --out " + Quote(dir_.string()));
        error_ = run.exitCode == 0 ? "" : run.err;
        volume_ = run.out.substr(0, run.out.find('\n'));
    }
    ~SynthDir() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    SynthDir(const SynthDir&) = delete;
    SynthDir& operator=(const SynthDir&) = delete;
    const std::string& volume() const { return volume_; }
    const std::string& error() const { return error_; }
    fs::path File(const char* prefix) const {
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
        return fs::path();
    }

private:
    fs::path dir_;
    std::string volume_, error_;
};

struct AgreementCase {
    const char* name;
    const char* synth;
    int offFile;           // CCD or band expected off the model: 0 none, -1 every file
    double along, across;  // its mean offset, pixels (NAN: not predicted)
    double offMax;         // and its largest distance, pixels
};

void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.name; }

const AgreementCase kCases[] = {
    {"PrismAsWritten", "--lines 2000", 0, 0, 0, 0},
    // Turned about the camera's x axis: the look moves along track.
    {"PrismCameraTurned20Arcsec", "--lines 2000 --turn-camera 20", -1, -kTurnedPixels, NAN, kTurnedPixels},
    {"AvnirBand3Displaced", "--sensor avnir2 --lines 2000 --band-offset 3,1.5,-0.8", 3, 1.5, -0.8,
     std::hypot(1.5, 0.8)},
    // Derived from band 1's polynomial, the model still finds band 3 off.
    {"AvnirBand3DisplacedNoSupplement", "--sensor avnir2 --lines 2000 --no-supplement --band-offset 3,1.5,-0.8", 3,
     1.5, -0.8, std::hypot(1.5, 0.8)},
};

class LeaderAgreement : public ::testing::TestWithParam<AgreementCase> {};

bool IsOff(const AgreementCase& c, int ccd) { return c.offFile == -1 || c.offFile == ccd; }

TEST_P(LeaderAgreement, ExplainAndCheckNameEachFileOffTheModel) {
    const AgreementCase& c = GetParam();
    SynthDir data(c.synth);
    ASSERT_EQ(data.error(), "");
    const HostRun explain = RunHost("--json explain " + Quote(data.volume()));
    EXPECT_EQ(explain.exitCode, c.offFile == 0 ? 0 : 1) << explain.err;
    const json tree = json::parse(explain.out);
    const json& agreement = tree["leaderAgreement"];
    ASSERT_TRUE(agreement.is_object()) << explain.out;
    EXPECT_EQ(agreement["files"].size(), 4u);
    std::vector<std::string> problems = tree["problems"];
    size_t listed = 0;
    for (const json& f : agreement["files"]) {
        const int ccd = f["ccd"];
        const std::string file = f["file"];
        SCOPED_TRACE(file);
        EXPECT_EQ(f["points"], 81);
        const double max = f["maxPixels"], along = f["alongPixels"], across = f["acrossPixels"];
        bool named = false;
        for (const std::string& p : problems) named = named || p.rfind(file + ": the model lies ", 0) == 0;
        EXPECT_EQ(named, IsOff(c, ccd));
        listed += named ? 1 : 0;
        if (!IsOff(c, ccd)) {
            EXPECT_LT(max, 0.05);
            EXPECT_LT(std::hypot(along, across), 0.05);
            continue;
        }
        EXPECT_NEAR(max, c.offMax, 0.02 * c.offMax + 0.02);
        EXPECT_NEAR(along, c.along, 0.02 * std::fabs(c.along) + 0.02);
        if (!std::isnan(c.across)) {
            EXPECT_NEAR(across, c.across, 0.02);
        }
    }
    EXPECT_EQ(listed, c.offFile == 0 ? 0u : c.offFile == -1 ? 4u : 1u);

    // The text names the file and its figure; check says valid, with it.
    const HostRun text = RunHost("explain " + Quote(data.volume()));
    const HostRun check = RunHost("check " + Quote(data.volume()));
    EXPECT_EQ(check.exitCode, 0) << check.err;
    if (c.offFile == 0) {
        EXPECT_EQ(text.out.rfind("no problem found\n", 0), 0u) << text.out;
        EXPECT_EQ(check.out, "valid\n");
        return;
    }
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.3g px", c.offMax);
    EXPECT_NE(text.out.find(": the model lies " + std::string(figure).substr(0, 3)), std::string::npos) << text.out;
    const std::string said = "valid, but its model lies ";
    ASSERT_EQ(check.out.rfind(said, 0), 0u) << check.out;
    EXPECT_NEAR(std::stod(check.out.substr(said.size())), c.offMax, 0.02 * c.offMax + 0.02) << check.out;
    EXPECT_NE(check.out.find(" off the leader (IMG-0"), std::string::npos) << check.out;
}

INSTANTIATE_TEST_SUITE_P(Table, LeaderAgreement, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// A band's own model: the ISD and the RPCs of --band 3 meet band 3's
// polynomial, and say so; without it the scene's model is 1.7 px off it.
TEST(BandModel, IsdAndRpcOfTheDisplacedBandMeetItsPolynomial) {
    SynthDir data("--sensor avnir2 --lines 2000 --band-offset 3,1.5,-0.8");
    ASSERT_EQ(data.error(), "");
    const HostRun scene = RunHost("isd " + Quote(data.volume()));
    ASSERT_EQ(scene.exitCode, 0) << scene.err;
    const json whole = json::parse(scene.out)["orvu_leader_agreement"];
    EXPECT_GT(whole["max_px"].get<double>(), 1.6);
    EXPECT_TRUE(whole["band"].is_null());
    const HostRun band = RunHost("isd --band 3 " + Quote(data.volume()));
    ASSERT_EQ(band.exitCode, 0) << band.err;
    const json own = json::parse(band.out)["orvu_leader_agreement"];
    EXPECT_EQ(own["band"], 3);
    EXPECT_EQ(own["files"], 1);
    EXPECT_LT(own["max_px"].get<double>(), 0.01);
    EXPECT_NEAR(own["band_offset_px"]["along"].get<double>(), 1.5, 0.02);
    EXPECT_NEAR(own["band_offset_px"]["across"].get<double>(), -0.8, 0.07);
    // PRISM's CCD files make one scene: no model of one of them.
    SynthDir prism("--lines 16");
    const HostRun refused = RunHost("isd --band 2 " + Quote(prism.volume()));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--band is for AVNIR-2"), std::string::npos) << refused.err;
}

// Scales a big-endian double of a file in place.
void ScaleB8(const fs::path& file, size_t at, double factor) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char b[8];
    io.seekg(static_cast<std::streamoff>(at));
    io.read(reinterpret_cast<char*>(b), 8);
    uint64_t bits = 0;
    for (unsigned char c : b) bits = bits << 8 | c;
    double value;
    std::memcpy(&value, &bits, 8);
    value *= factor;
    std::memcpy(&bits, &value, 8);
    for (int k = 7; k >= 0; --k, bits >>= 8) b[k] = static_cast<unsigned char>(bits & 0xff);
    io.seekp(static_cast<std::streamoff>(at));
    io.write(reinterpret_cast<const char*>(b), 8);
}

struct FitCase {
    const char* name;
    double stretch;  // of CCD 1's polynomial across the line
    bool built;      // the derived model is built (its residual named), or refused
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

const FitCase kFits[] = {
    {"ThreePixelsOffBuildsAndNamesTheResidual", 1e-3, true},
    {"TenPixelsOffIsRefused", 3e-3, false},
};

class DerivedFit : public ::testing::TestWithParam<FitCase> {};

// A leader whose CCD 1 polynomial is stretched across the line no camera
// line meets exactly: a fit of a few pixels still gives a model, and
// explain names the residual; only a plainly broken one is refused.
TEST_P(DerivedFit, OnlyAPlainlyBrokenFitIsRefused) {
    const FitCase& c = GetParam();
    SynthDir data("--lines 2000 --no-supplement");
    ASSERT_EQ(data.error(), "");
    constexpr size_t kPolynomials = 2 * 4680 + 1964;  // map projection record, block 0
    ScaleB8(data.File("LED-"), kPolynomials + 8, 1.0 + c.stretch);   // latitude's column term
    ScaleB8(data.File("LED-"), kPolynomials + 88, 1.0 + c.stretch);  // longitude's
    const HostRun model = RunHost("model " + Quote(data.volume()));
    EXPECT_EQ(model.exitCode, c.built ? 0 : 1) << model.err;
    const HostRun explain = RunHost("--json explain " + Quote(data.volume()));
    EXPECT_EQ(explain.exitCode, 1);
    const json tree = json::parse(explain.out);
    if (!c.built) {
        EXPECT_NE(tree["problem"].get<std::string>().find("disagrees with the camera by"), std::string::npos);
        EXPECT_TRUE(tree["leaderAgreement"].is_null());
        return;
    }
    EXPECT_TRUE(tree["problem"].is_null()) << explain.out;
    const double fit = tree["leaderAgreement"]["derivedFitPixels"];
    EXPECT_GT(fit, 1.0);
    EXPECT_LT(fit, 10.0);
    const std::vector<std::string> problems = tree["problems"];
    bool named = false;
    for (const std::string& p : problems)
        named = named || p.rfind("the attitude derived from the leader meets its polynomials to", 0) == 0;
    EXPECT_TRUE(named) << explain.out;
}

INSTANTIATE_TEST_SUITE_P(Table, DerivedFit, ::testing::ValuesIn(kFits),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
