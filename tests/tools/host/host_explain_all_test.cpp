// explain prints every problem the reader found, one a line, and the JSON
// carries them all besides the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& file, long at, const std::string& text) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

TEST(HostExplain, ListsEveryProblem) {
    std::random_device seed;
    const fs::path dir = fs::temp_directory_path() / ("orvu-explain-all-" + std::to_string(seed()));
    fs::create_directories(dir);
    const HostRun synth = RunTool("orvu-synth", "--lines 20 --out " + Quote(dir.string()));
    ASSERT_EQ(synth.exitCode, 0) << synth.err;
    const fs::path volume = synth.out.substr(0, synth.out.find('\n'));
    const fs::path leader = dir / ("LED-" + volume.filename().string().substr(4));
    Put(leader, 4680 + 52, "       4x.500000");      // scene centre latitude
    Put(leader, 2 * 4680 + 748, "            -1.0");  // scan rate

    const HostRun text = RunHost("explain " + Quote(volume.string()));
    EXPECT_EQ(text.exitCode, 1);
    const std::string name = leader.filename().string();
    const std::string sup = "SUP-" + name.substr(4);
    EXPECT_EQ(text.out, name + ": record 2 (scene header), offset 52: scene centre latitude \"4x.500000\" is not a finite number\n" +
                            name + ": record 3 (map projection), offset 748: scan rate -1.0 is not positive\n" +
                            // The scan rate times every line: it refuses the model.
                            "refused: 1 of these stops the model or the check\n" +
                            // Then where each supplementary part came from.
                            "conversion matrices: " + sup + " record 3\nattitude: " + sup +
                            " record 2\nsensor record: " + sup + " record 4\n");
    const HostRun json = RunHost("--json explain " + Quote(volume.string()));
    const nlohmann::json tree = nlohmann::json::parse(json.out);
    ASSERT_EQ(tree["problems"].size(), 2u);
    EXPECT_EQ(tree["problem"], tree["problems"][0]);
    ASSERT_EQ(tree["refusals"].size(), 1u);
    EXPECT_EQ(tree["refusals"][0], tree["problems"][1]);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
