// Names read from a dataset never steer where the host writes: a scene ID
// that could name a path outside the dataset's folder, a hidden file or a
// name with control bytes gives no default output, and rpc asks for -o.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/host_runner.h"
#include "output/output_fixture.h"
#include "synth/synth_temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Every file under the folder, links not followed, as relative names.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), folder).string());
    }
    return names;
}

struct HostileId {
    const char* name;
    std::string id;  // 16 bytes, the width of the leader's field
};

TEST(OutputNames, AHostileSceneIdNamesNoFile) {
    const std::vector<HostileId> cases = {
        {"climbs out of the folder", "ALPSM/../../EVIL"},
        {"a hidden file", ".ALPSMN01000250 "},
        {"a control byte", std::string("ALPSMN\x1b[2J01000", 16)},
        {"a byte beyond ASCII", "ALPSMN01000\xe9" "2500"},
        {"a name Windows reads as a drive", "ALPSMN:010002500"},
    };
    for (const HostileId& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.id.size(), 16u);
        TempDir dir("names");
        // The dataset two levels down, and the folder the ID climbs through,
        // so that a path made of the ID would resolve.
        const std::string top = dir.path() + "/a";
        const SmallDataset d(dir, "a/b", "prism");
        fs::create_directories(d.folder() + "/ALPSM");
        PatchSceneHeader(d, kSceneIdFromSun, c.id);
        const auto before = FilesUnder(dir.path());
        const HostRun run = RunHost("rpc " + Quote(d.File("VOL")));
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("cannot name a file; name the VRT with -o FILE"), std::string::npos)
            << run.err;
        EXPECT_EQ(FilesUnder(dir.path()), before);
        // With -o the same dataset is bridged where the user says.
        const HostRun named = RunHost("-q rpc " + Quote(d.File("VOL")) + " -o " + Quote(top + "/scene.vrt"));
        EXPECT_EQ(named.exitCode, 0) << named.err;
        EXPECT_TRUE(fs::exists(top + "/scene.vrt"));
        EXPECT_TRUE(fs::exists(top + "/scene_RPC.TXT"));
        for (const auto& entry : fs::directory_iterator(top)) {
            if (entry.path().extension() != ".vrt") continue;
            const HostRun lint = RunCommand("xmllint --noout " + Quote(entry.path().string()));
            EXPECT_EQ(lint.exitCode, 0) << entry.path() << lint.err;
        }
    }
}

TEST(OutputNames, AnOrdinarySceneIdNamesTheFilesBesideTheVolume) {
    TempDir dir("plain");
    const SmallDataset d(dir, "scene");
    const HostRun run = RunHost("-q rpc " + Quote(d.File("VOL")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(d.folder() + "/ALAV2A010002500.vrt"));
    EXPECT_TRUE(fs::exists(d.folder() + "/ALAV2A010002500_RPC.TXT"));
    EXPECT_EQ(RunCommand("xmllint --noout " + Quote(d.folder() + "/ALAV2A010002500.vrt")).exitCode, 0);
}

}  // namespace
