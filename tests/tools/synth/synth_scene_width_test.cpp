// The reader compares the leader's pixels per line with the width the
// image files make: PRISM's CCD files less 16 columns at either edge,
// AVNIR-2's band width; a bad leader field stays unset.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/ceos_reader.h"
#include "metadata/metadata_records.h"
#include "synth_dataset.h"
#include "synth_temp_dir.h"

using namespace synth;

namespace {

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s != nullptr && *s; ++s) out.push_back(static_cast<char>(*s));
    return out;
}

// Overwrites a 16-byte field of the scene header (record 2), right-justified.
void PutField(const std::string& leader, uint32_t offset, const std::string& text) {
    std::fstream f(leader, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4680 + offset);
    std::string field(16, ' ');
    field.replace(16 - text.size(), text.size(), text);
    f.write(field.data(), 16);
}

struct WidthCase {
    Sensor sensor;
    const char* leaderText;  // written at 1428; null: leave as written
    int32_t columns;         // what the reader gives
    const char* problem;     // a part of the problems listed; "" none
    bool blankSceneId = false;  // the sensor unknown: nothing to compare
};

TEST(SceneWidth, LeaderAndImageFilesAgreeOrTheProblemIsListed) {
    const WidthCase cases[] = {
        {Sensor::Prism, nullptr, 19584, ""},
        {Sensor::Avnir2, nullptr, 7100, ""},
        {Sensor::Prism, "19712", 19712, "pixels per line 19712 is not the 19584 scene columns"},
        {Sensor::Prism, "12x", 0, "pixels per line \"12x\" is not a number"},
        {Sensor::Avnir2, "", 0, "pixels per line is blank"},
        {Sensor::Prism, "19712", 19712, "", true},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.leaderText == nullptr ? "as written" : c.leaderText);
        TempDir dir("scene_width");
        Options o;
        o.sensor = c.sensor;
        o.lines = 20;
        o.outDir = dir.path();
        o.start = *ParseInstant("2006-07-15T01:23:45.500");
        const Scene s = BuildScene(o);
        const std::string volume = WriteDataset(s).front();
        const std::string leader = dir.path() + "/" + s.names.leader;
        if (c.leaderText != nullptr) PutField(leader, 1428, c.leaderText);
        if (c.blankSceneId) PutField(leader, 490, "");
        CeosReader* reader = CeosReader::Create(std::u16string(volume.begin(), volume.end()).c_str());
        ASSERT_NE(reader, nullptr);
        reader->Open(u"rb");
        reader->Read();
        SceneRecord* scene = CreateSceneRecord();
        reader->GetSceneData(scene);
        const std::string problems = Narrow(reader->Problems());
        EXPECT_EQ(scene->numColumns, c.columns);
        EXPECT_EQ(scene->numRows, 20);
        if (*c.problem == '\0') {
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        }
        ReleaseSceneRecord(&scene);
        reader->Close();
        CeosReader::Delete(reader);
    }
}

}  // namespace
