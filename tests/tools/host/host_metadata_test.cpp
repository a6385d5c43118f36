// orvu-host metadata / model on a dataset written by orvu-synth: the JSON
// read back carries the very bits the plug-in hands a host directly.
#include <gtest/gtest.h>

#include <cmath>

#include <fstream>

#include <cstring>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"
#include "host/orbit_math.h"
#include "orvu/orvu.h"
#include "plugin/module_loader.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t JsonBits(const json& value) {
    EXPECT_TRUE(value.is_number()) << value.dump();
    return value.is_number() ? Bits(value.get<double>()) : 0;
}

class SynthDataset {
public:
    explicit SynthDataset(const std::string& options) {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("orvu-host-synth-" + std::to_string(seed()));
        fs::create_directories(dir_);
        const HostRun run = RunTool("orvu-synth", options + " --out " + Quote(dir_.string()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("VOL-", 0) == 0) volume_ = entry.path().string();
        }
        EXPECT_FALSE(volume_.empty()) << "orvu-synth wrote no volume file";
    }
    ~SynthDataset() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const std::string& volume() const { return volume_; }
    json truth() const {
        std::ifstream in(dir_ / "truth.json");
        return json::parse(in);
    }
    std::string folder() const { return dir_.string(); }
    std::string support() const {
        const fs::path vol(volume_);
        return (vol.parent_path() / ("SUP-" + vol.filename().string().substr(4))).string();
    }

private:
    fs::path dir_;
    std::string volume_;
};

// The module loaded in-process, as the host loads it.
class DirectModule : public ScopedModule {
public:
    DirectModule() : ScopedModule(BinDir() + "/" ORVU_MODULE_FILE) { EXPECT_TRUE(loaded()) << reason(); }
};

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

SensorMetaData* ExtractDirect(const DirectModule& module, const SynthDataset& set,
                              std::u16string* keepVolume, std::u16string* keepSupport) {
    *keepVolume = Wide(set.volume());
    *keepSupport = Wide(set.support());
    OrvuFileNames names{&(*keepVolume)[0], nullptr, nullptr, &(*keepSupport)[0]};
    OrvuDataset dataset{nullptr, &names};
    auto extract = module.exports().extractSensorMetaData;
    HostError* report = nullptr;
    SensorMetaData* metadata = extract != nullptr ? extract(&dataset, nullptr, &report) : nullptr;
    EXPECT_EQ(report, nullptr);
    return metadata;
}

TEST(HostMetadata, JsonCarriesTheExtractedBits) {
    SynthDataset set("--sensor prism --lines 64");
    if (HasFatalFailure() || set.volume().empty()) return;
    const HostRun run = RunHost("--json metadata " + Quote(set.volume()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json tree = json::parse(run.out);

    DirectModule module;
    std::u16string volume, support;
    SensorMetaData* m = ExtractDirect(module, set, &volume, &support);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(tree["sourceFileName"], set.volume());
    EXPECT_EQ(tree["supportFileName"], set.support());
    EXPECT_EQ(tree["sensorTypeName"], "ALOS PRISM");
    const SceneRecord* s = m->scene;
    EXPECT_EQ(tree["scene"]["numRows"], s->numRows);
    EXPECT_EQ(JsonBits(tree["scene"]["scanLineInterval"]), Bits(s->scanLineInterval));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(JsonBits(tree["scene"]["corners"][c]["lon"]), Bits(s->corners[c].lon));
        EXPECT_EQ(JsonBits(tree["scene"]["corners"][c]["lat"]), Bits(s->corners[c].lat));
    }
    EXPECT_EQ(JsonBits(tree["scene"]["sweepStartUtc"]["seconds"]), Bits(s->sweepStartUtc->seconds));
    const EphemerisRecord* e = m->ephemeris;
    ASSERT_EQ(tree["ephemeris"]["nodes"]["nodes"].size(), static_cast<size_t>(e->nodes->count));
    const auto* nodes = static_cast<const EphemerisNode*>(e->nodes->nodes);
    const auto* matrices = static_cast<const EphemerisMatrixNode*>(e->matrixNodes->nodes);
    for (int32_t i = 0; i < e->nodes->count; ++i) {
        const json& node = tree["ephemeris"]["nodes"]["nodes"][i];
        EXPECT_EQ(JsonBits(node["x"]), Bits(nodes[i].x));
        EXPECT_EQ(JsonBits(node["vz"]), Bits(nodes[i].vz));
        EXPECT_EQ(JsonBits(node["time"]["seconds"]), Bits(nodes[i].time->seconds));
        EXPECT_EQ(JsonBits(tree["ephemeris"]["matrixNodes"]["nodes"][i]["secondMatrix"][8]),
                  Bits(matrices[i].secondMatrix[8]));
    }
    const AttitudeRecord* a = m->attitude;
    ASSERT_EQ(tree["attitude"]["nodes"]["nodes"].size(), static_cast<size_t>(a->nodes->count));
    const auto* att = static_cast<const AttitudeNode*>(a->nodes->nodes);
    for (int32_t i = 0; i < a->nodes->count; ++i) {
        const json& node = tree["attitude"]["nodes"]["nodes"][i];
        EXPECT_EQ(JsonBits(node["q1"]), Bits(att[i].q1));
        EXPECT_EQ(JsonBits(node["q4"]), Bits(att[i].q4));
    }
    EXPECT_EQ(JsonBits(tree["attitude"]["interval"]), Bits(static_cast<double>(a->interval)));
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(JsonBits(tree["sensor"]["matrix"][k]), Bits(m->sensor->matrix[k]));
    }
    EXPECT_EQ(JsonBits(tree["sensor"]["sensorScalar"]), Bits(m->sensor->sensorScalar));
    EXPECT_EQ(JsonBits(tree["sensor"]["pixelSize"]), Bits(m->sensor->pixelSize));
    module.exports().freeSensorMetaData(m);
}

TEST(HostMetadata, TextOutputNamesEveryRecord) {
    SynthDataset set("--sensor avnir2 --lines 32");
    if (set.volume().empty()) return;
    const HostRun run = RunHost("metadata " + Quote(set.volume()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {"sensorTypeName: ALOS AVNIR\n", "scene.sceneId: ALAV",
                             "ephemeris.nodes.nodes[0].time.year: ",
                             "ephemeris.matrixNodes.nodes[0].firstMatrix[0]: ",
                             "attitude.nodes.nodes[0].q4: ", "sensor.pixelSize: "}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
}

TEST(HostModel, JsonSamplesCarryTheAssembledBits) {
    SynthDataset set("--sensor prism --lines 64");
    if (set.volume().empty()) return;
    const HostRun run = RunHost("--json model " + Quote(set.volume()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json params = json::parse(run.out)["params"];

    DirectModule module;
    std::u16string volume, support;
    SensorMetaData* m = ExtractDirect(module, set, &volume, &support);
    ASSERT_NE(m, nullptr);
    auto assemble = module.exports().extractGenericParams;
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* p = assemble(m, nullptr, nullptr, &hostInt, &hostPointer, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(params["sampleCount"], p->sampleCount);
    ASSERT_EQ(params["samples"].size(), static_cast<size_t>(p->sampleCount));
    for (int32_t i = 0; i < p->sampleCount; ++i) {
        const json& sample = params["samples"][i];
        EXPECT_EQ(JsonBits(sample["time"]), Bits(p->samples[i].time));
        EXPECT_EQ(JsonBits(sample["x"]), Bits(p->samples[i].x));
        EXPECT_EQ(JsonBits(sample["kappa"]), Bits(p->samples[i].kappa));
    }
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(JsonBits(params["interiorOrientation"][k]), Bits(p->interiorOrientation[k]));
    }
    EXPECT_EQ(JsonBits(params["startSecondsOfDay"]), Bits(p->startSecondsOfDay));
    ReleaseGenericParams(p);
    module.exports().freeSensorMetaData(m);
}

TEST(HostMetadata, BundledSampleIsTheDefault) {
    const HostRun run = RunHost("--json metadata");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json tree = json::parse(run.out);
    EXPECT_TRUE(tree["sensorTypeName"].is_string());
    EXPECT_GT(tree["ephemeris"]["count"].get<int>(), 0);
    EXPECT_EQ(RunHost("check").exitCode, 0);
    const HostRun explain = RunHost("explain");
    EXPECT_EQ(explain.exitCode, 0);
    // The sample's SUP is ours: every part is named by its record.
    // Then the model against the leader's geolocation, file by file.
    const std::string sources =
        "no problem found\n"
        "conversion matrices: SUP-ALPSMN010002500-O1B1___N record 3\n"
        "attitude: SUP-ALPSMN010002500-O1B1___N record 2\n"
        "sensor record: SUP-ALPSMN010002500-O1B1___N record 4\n"
        "model against the leader's geolocation (height 0 m, 9 x 9 points a file):\n"
        "  IMG-01-ALPSMN010002500-O1B1___N (CCD 1): max ";
    EXPECT_EQ(explain.out.substr(0, sources.size()), sources);
}

// A truncated leader: the extraction's report reaches stderr, and explain
// says what the reader found instead of "no problem found".
TEST(HostMetadata, TruncatedLeaderIsExplained) {
    SynthDataset set("--sensor prism --lines 16");
    if (set.volume().empty()) return;
    const fs::path vol(set.volume());
    const fs::path leader = vol.parent_path() / ("LED-" + vol.filename().string().substr(4));
    fs::resize_file(leader, 100);
    const HostRun metadata = RunHost("metadata " + Quote(set.volume()));
    EXPECT_EQ(metadata.exitCode, 1);
    EXPECT_NE(metadata.err.find("Failed to get sensor ephemeris data"), std::string::npos)
        << metadata.err;
    const HostRun explain = RunHost("--json explain " + Quote(set.volume()));
    EXPECT_EQ(explain.exitCode, 1);
    const json answer = json::parse(explain.out);
    ASSERT_TRUE(answer["problem"].is_string()) << explain.out;
    EXPECT_NE(answer["problem"].get<std::string>().find("LED-"), std::string::npos) << explain.out;
    EXPECT_EQ(answer["ephemerisCount"], 0);
}

}  // namespace

namespace {

// Without our SUP every supplementary part is derived, and every command
// that shows metadata says so; with it, none claims to be derived. The
// model, project and report commands work on the derived records.
struct DerivedCase {
    const char* sensor;  // orvu-synth options
    const char* layout;
    const char* why;     // in the source text
};

const DerivedCase kDerivedCases[] = {
    {"--sensor prism --view nadir --lines 2000", "--no-supplement", "is missing"},
    {"--sensor prism --view forward --lines 2000", "--no-supplement", "is missing"},
    {"--sensor prism --view backward --lines 2000", "--no-supplement", "is missing"},
    {"--sensor avnir2 --lines 1000", "--no-supplement", "is missing"},
    {"--sensor prism --view nadir --lines 2000", "--foreign-supplement", "layout is not ours"},
    {"--sensor prism --view forward --lines 2000", "--foreign-supplement", "layout is not ours"},
    {"--sensor prism --view backward --lines 2000", "--foreign-supplement", "layout is not ours"},
    {"--sensor avnir2 --lines 1000", "--foreign-supplement", "layout is not ours"},
};

// The truth corners, through `project --ground`, against their pixels.
double WorstCornerPixels(const SynthDataset& set) {
    const json corners = set.truth().at("scene").at("corners");
    std::string arguments;
    for (const json& c : corners) {
        arguments += " --ground " + json(c.at("lat").get<double>()).dump() + "," +
                     json(c.at("lon").get<double>()).dump();
    }
    const HostRun run = RunHost("--json project " + Quote(set.volume()) + arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json answers = json::parse(run.out).at("project").at("groundToPixel");
    double worst = 0.0;
    for (size_t k = 0; k < corners.size(); ++k) {
        EXPECT_EQ(answers.at(k).at("status"), "ok");
        const json pixel = answers.at(k).at("pixel");
        worst = std::fmax(worst, std::hypot(pixel[0].get<double>() - corners[k].at("column").get<double>(),
                                            pixel[1].get<double>() - corners[k].at("row").get<double>()));
    }
    return worst;
}

TEST(HostMetadata, DerivedRecordsServeEveryCommandAndAreNamed) {
    if (!ORVU_HAVE_ERFA) GTEST_SKIP() << "a build without ERFA derives nothing";
    for (const DerivedCase& c : kDerivedCases) {
        const std::string name = std::string(c.sensor) + " " + c.layout;
        SynthDataset set(name);
        if (HasFatalFailure() || set.volume().empty()) return;
        const HostRun metadata = RunHost("--json metadata " + Quote(set.volume()));
        ASSERT_EQ(metadata.exitCode, 0) << name << ": " << metadata.err;
        const json derived = json::parse(metadata.out).at("derivedRecords");
        const json explain = json::parse(RunHost("--json explain " + Quote(set.volume())).out);
        EXPECT_TRUE(explain["problem"].is_null()) << name << ": " << explain.dump();
        for (const char* part : {"conversionMatrices", "attitude", "sensor"}) {
            EXPECT_EQ(derived.at(part).get<std::string>().rfind("derived (SUP-", 0), 0u) << name << " " << part;
            EXPECT_TRUE(explain["sources"][part]["derived"].get<bool>()) << name << " " << part;
            EXPECT_NE(explain["sources"][part]["source"].get<std::string>().find(c.why), std::string::npos) << name;
        }
        const HostRun model = RunHost("--json model " + Quote(set.volume()));
        ASSERT_EQ(model.exitCode, 0) << name << ": " << model.err;
        EXPECT_GT(json::parse(model.out).at("params").at("sampleCount").get<int>(), 0) << name;
        EXPECT_LT(WorstCornerPixels(set), 0.5) << name;
        const std::string page = set.folder() + "/report.html";
        EXPECT_EQ(RunHost("report " + Quote(set.volume()) + " --html " + Quote(page)).exitCode, 0) << name;
        std::ifstream in(page);
        const std::string html((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(html.find("derived (SUP-"), std::string::npos) << name;
    }
    SynthDataset ours("--sensor avnir2 --lines 200");
    if (HasFatalFailure() || ours.volume().empty()) return;
    const json tree = json::parse(RunHost("--json metadata " + Quote(ours.volume())).out);
    EXPECT_FALSE(tree.contains("derivedRecords"));
    const json explain = json::parse(RunHost("--json explain " + Quote(ours.volume())).out);
    for (const char* part : {"conversionMatrices", "attitude", "sensor"}) {
        EXPECT_FALSE(explain["sources"][part]["derived"].get<bool>()) << part;
    }
}

}  // namespace
