// Which subcommand group a command line builds: only a line that plainly
// names one subcommand may skip the others; every other line gets them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_groups.h"

namespace {

const std::vector<std::vector<std::string>> kGroups = {
    {"titles", "instance"}, {"check", "support", "metadata", "explain"}, {"model"}};

TEST(CommandGroups, OnlyAPlainLineNamingOneSubcommandSkipsTheOthers) {
    const struct {
        std::vector<std::string> args;
        int group;
    } cases[] = {
        {{"metadata", "VOL-X"}, 1},
        {{"--json", "model"}, 2},
        {{"-q", "--plugin", "model", "titles"}, 0},  // the plug-in's path is no subcommand
        {{"--plugin=lib.so", "check", "-r", "dir", "--jobs", "4"}, 1},
        {{"metadata", "VOL-X", "--json"}, 1},
        {{}, -1},
        {{"--json"}, -1},
        {{"--plugin"}, -1},
        {{"--version"}, -1},
        {{"--help", "metadata"}, -1},
        {{"-h"}, -1},
        {{"metadat"}, -1},
        {{"VOL-X"}, -1},
        {{"metadata", "model"}, -1},  // the full application may read "model" as a subcommand
        {{"check", "instance"}, -1},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(GroupOfCommandLine(c.args, kGroups), c.group) << line;
    }
}

}  // namespace
