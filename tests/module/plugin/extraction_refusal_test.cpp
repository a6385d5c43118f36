// orvuExtractSensorMetaData called as a host may call it, without asking
// orvuIsFileValid first, through the module loaded by path: a set that
// does not read as one dataset (its volume empty or not CEOS, no image
// file) is refused with report 477, and the current instance stays where
// the last good extraction put it. The whole set extracts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "plugin/module_loader.h"
#include "recognition/editable_dataset.h"

namespace fs = std::filesystem;

namespace {

struct Refusal {
    const char* name;
    void (*damage)(const EditableDataset& set);
    int32_t location;  // 0: extracts
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

void Whole(const EditableDataset&) {}

void EmptyVolume(const EditableDataset& set) { fs::resize_file(set.File("VOL-"), 0); }

void RandomVolume(const EditableDataset& set) {
    const fs::path volume = set.File("VOL-");
    const uintmax_t size = fs::file_size(volume);
    std::mt19937 bytes(30);
    std::ofstream out(volume, std::ios::binary | std::ios::trunc);
    for (uintmax_t i = 0; i < size; ++i) out.put(static_cast<char>(bytes() & 0xff));
}

void NoImageFile(const EditableDataset& set) {
    for (fs::path image = set.File("IMG-"); !image.empty(); image = set.File("IMG-")) fs::remove(image);
}

void EmptyImageFiles(const EditableDataset& set) {
    for (const auto& entry : fs::directory_iterator(set.dir().path())) {
        if (entry.path().filename().string().rfind("IMG-", 0) == 0) fs::resize_file(entry.path(), 0);
    }
}

const Refusal kCases[] = {
    {"WholeSet", Whole, 0},
    {"EmptyVolume", EmptyVolume, 477},
    {"RandomVolume", RandomVolume, 477},
    {"NoImageFile", NoImageFile, 477},
    {"EmptyImageFiles", EmptyImageFiles, 477},
};

class ExtractionFirst : public ::testing::TestWithParam<Refusal> {};

std::u16string Query(const OrvuPlugin& module) {
    char16_t* title = module.queryDLLInstance(nullptr);
    std::u16string copy = title != nullptr ? title : u"(null)";
    HostFree(title);
    return copy;
}

// One extraction as a host makes it; the report's location, 0 for none.
int32_t Extract(const OrvuPlugin& module, const EditableDataset& set, int32_t* ephemerisCount) {
    std::u16string volume = set.Wide("VOL-"), support = set.Wide("SUP-");
    OrvuFileNames names{};
    names.datasetPath = &volume[0];
    names.supportPath = &support[0];
    OrvuDataset record{};
    record.files = &names;
    HostError* report = nullptr;
    SensorMetaData* metadata = module.extractSensorMetaData(&record, nullptr, &report);
    EXPECT_NE(metadata, nullptr);
    const int32_t location = report != nullptr ? report->location : 0;
    if (ephemerisCount != nullptr) *ephemerisCount = metadata != nullptr ? metadata->ephemeris->count : -1;
    if (report != nullptr) {
        EXPECT_EQ(std::u16string(report->message), u"Failed to get sensor ephemeris data");
    }
    ErrorDispose(&report);
    module.freeSensorMetaData(metadata);
    return location;
}

TEST_P(ExtractionFirst, RefusesWhatDoesNotReadAsOneDataset) {
    const Refusal& c = GetParam();
    std::string reason;
    const OrvuPlugin* module = SharedModule(&reason);
    ASSERT_NE(module, nullptr) << reason;
    // An AVNIR-2 scene first, so that a PRISM extraction that moves the
    // instance shows.
    EditableDataset avnir("--sensor avnir2 --lines 32");
    ASSERT_EQ(Extract(*module, avnir, nullptr), 0);
    ASSERT_EQ(Query(*module), u"ALOS AVNIR");

    EditableDataset prism("--sensor prism --lines 32");
    c.damage(prism);
    int32_t ephemeris = -1;
    EXPECT_EQ(Extract(*module, prism, &ephemeris), c.location);
    if (c.location == 0) {
        EXPECT_GT(ephemeris, 0);
        EXPECT_EQ(Query(*module), u"ALOS PRISM");
    } else {
        EXPECT_EQ(ephemeris, 0);
        EXPECT_EQ(Query(*module), u"ALOS AVNIR");
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, ExtractionFirst, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

}  // namespace
