// Every kind of command-line mistake exits with 2, names the wrong word and
// suggests the nearest subcommand or option; --json adds an error object.
// Global options stand before or after the subcommand.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"

namespace {

using json = nlohmann::json;

struct ParseMistake {
    const char* name;
    std::string args;
    std::string message;  // after "orvu-host: "
    std::string hint;
};

// Named in test output by its case, not by its bytes.
void PrintTo(const ParseMistake& c, std::ostream* out) { *out << c.name; }

const std::string kCommands =
    "titles, instance, check, support, metadata, explain, model, view, project, report, isd, rpc";

std::vector<ParseMistake> Mistakes() {
    return {
        {"nothing", "", "no subcommand given", "give one of " + kCommands + "; see 'orvu-host --help'"},
        {"only_json", "--json", "no subcommand given",
         "give one of " + kCommands + "; see 'orvu-host --help'"},
        {"misspelt_command", "chek", "unknown subcommand 'chek'", "did you mean 'check'?"},
        {"unknown_command", "frobnicate", "unknown subcommand 'frobnicate'",
         "the subcommands are " + kCommands},
        {"misspelt_option_after", "model --jsno", "model: unknown option '--jsno'",
         "did you mean '--json'?"},
        {"misspelt_option_before", "--pluginn x titles", "unknown option '--pluginn'",
         "did you mean '--plugin'?"},
        {"short_option_no_guess", "-x", "unknown option '-x'", "see 'orvu-host --help' for the options"},
        {"out_of_range", "check -r --max-depth 99 .",
         "check: --max-depth: Value 99 not in range 0 to 64", "see 'orvu-host check --help'"},
        {"not_a_number", "check -r --max-entries many .",
         "check: --max-entries: Value many not in range 1 to 1000000", "see 'orvu-host check --help'"},
        {"excluded_pair", "view --html x.html --no-ui", "view: --output excludes --no-ui",
         "see 'orvu-host view --help'"},
        {"needs_recursive", "check --header", "check: --header requires --recursive",
         "see 'orvu-host check --help'"},
        {"required_option", "report", "report: --output is required", "see 'orvu-host report --help'"},
        {"missing_value", "--plugin", "--plugin: 1 required TEXT missing", "see 'orvu-host --help'"},
        {"missing_value_after", "titles --plugin", "--plugin: 1 required TEXT missing",
         "see 'orvu-host --help'"},
        {"global_given_twice", "--plugin a --plugin b titles",
         "--plugin: At Most 1 required but received 2", "see 'orvu-host --help'"},
        {"after_double_dash", "-- titles", "no subcommand given",
         "give one of " + kCommands + "; see 'orvu-host --help'"},
        {"value_needed", "project --pixel", "project: --pixel: 1 required TEXT missing",
         "see 'orvu-host project --help'"},
        {"extra_word", "titles extra", "titles: unexpected argument 'extra'",
         "see 'orvu-host titles --help'"},
        {"second_dataset", "metadata a b", "metadata: unexpected argument 'b'",
         "see 'orvu-host metadata --help'"},
        {"height_range", "project --height 1e6",
         "project: --height: Value 1e6 not in range -100000.000000 to 100000.000000",
         "see 'orvu-host project --help'"},
    };
}

class ParseMistakes : public ::testing::TestWithParam<ParseMistake> {};

TEST_P(ParseMistakes, ExitTwoWithTheWordAndAHint) {
    const ParseMistake& m = GetParam();
    const HostRun text = RunHost(m.args);
    EXPECT_EQ(text.exitCode, 2);
    EXPECT_EQ(text.err, "orvu-host: " + m.message + "\norvu-host: " + m.hint + "\n");
    if (m.args.find("--json") == std::string::npos) {
        EXPECT_EQ(text.out, "");
    }

    const HostRun asJson = RunHost("--json " + m.args);
    EXPECT_EQ(asJson.exitCode, 2);
    EXPECT_EQ(asJson.err, text.err);
    const json error = json::parse(asJson.out, nullptr, false);
    ASSERT_TRUE(error.is_object()) << asJson.out;
    EXPECT_EQ(error, (json{{"error", {{"message", m.message}, {"chain", json::array()},
                                       {"hint", m.hint}}}}))
        << asJson.out;
}

INSTANTIATE_TEST_SUITE_P(Host, ParseMistakes, ::testing::ValuesIn(Mistakes()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(HostGlobalOptions, StandBeforeOrAfterTheSubcommand) {
    for (const char* args : {"--json titles", "titles --json", "-q --json titles", "titles -q --json",
                             "titles --quiet --json"}) {
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
        const json answer = json::parse(run.out, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << args << ": " << run.out;
        EXPECT_EQ(answer["titles"], json({"ALOS AVNIR", "ALOS PRISM"})) << args;
    }
    for (const char* args : {"--plugin /nonexistent/liborvu.so titles",
                             "titles --plugin /nonexistent/liborvu.so"}) {
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.err.rfind("orvu-host: cannot load plug-in /nonexistent/liborvu.so", 0), 0u)
            << run.err;
    }
}

// Under --json every command's stdout is JSON, wherever --json stands;
// check -r gives one object per line.
TEST(HostGlobalOptions, EveryCommandAnswersInJson) {
    const std::string page = FreshTempName("orvu-json-view", ".html");
    const std::string report = FreshTempName("orvu-json-report", ".html");
    const std::string sampleDir = Quote(BinDir() + "/../sample");
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"titles", "titles"},        {"instance", "instance"},
        {"check", "valid"},          {"support", "supportFiles"},
        {"metadata", "scene"},       {"explain", "problem"},
        {"model", "params"},         {"project", "project"},
        {"view", "windows"},         {"view --no-ui", "shown"},
        {"view --html " + Quote(page), "wrote"},
        {"report --html " + Quote(report), "wrote"},
    };
    for (const auto& [command, key] : commands) {
        for (const std::string& args : {"--json " + command, command + " --json"}) {
            const HostRun run = RunHost(args);
            EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
            const json answer = json::parse(run.out, nullptr, false);
            ASSERT_TRUE(answer.is_object()) << args << ": " << run.out;
            EXPECT_TRUE(answer.contains(key)) << args << ": " << run.out.substr(0, 200);
        }
    }
    const HostRun tree = RunHost("check -r " + sampleDir + " --json");
    EXPECT_EQ(tree.exitCode, 0) << tree.err;
    std::istringstream lines(tree.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const json row = json::parse(line, nullptr, false);
        ASSERT_TRUE(row.is_object()) << line;
        EXPECT_EQ(row["valid"], true) << line;
    }
    EXPECT_EQ(count, 1);
    std::remove(page.c_str());
    std::remove(report.c_str());
}

// --quiet drops the "wrote FILE" line, before or after the subcommand;
// the page is still written and the status unchanged.
TEST(HostGlobalOptions, QuietWritesWithoutSayingSo) {
    const std::string page = FreshTempName("orvu-quiet-report", ".html");
    for (const std::string& args : {"-q report --html " + Quote(page), "report --quiet --html " + Quote(page)}) {
        std::remove(page.c_str());
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(run.err, "") << args;
        std::FILE* written = std::fopen(page.c_str(), "rb");
        EXPECT_NE(written, nullptr) << args;
        if (written != nullptr) std::fclose(written);
    }
    std::remove(page.c_str());
    EXPECT_EQ(RunHost("report --html " + Quote(page)).out, "wrote " + page + "\n");
    std::remove(page.c_str());
}

TEST(HostGlobalOptions, HelpAndVersionStillSucceed) {
    for (const char* args : {"--help", "check --help", "--version"}) {
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.exitCode, 0) << args;
        EXPECT_NE(run.out, "") << args;
        EXPECT_EQ(run.err, "") << args;
    }
}

TEST(HostNearestName, SuggestsOnlyLikelySlips) {
    // Through the host: a transposition, a dropped letter, and a word too
    // far from every subcommand to guess.
    EXPECT_NE(RunHost("metadta").err.find("did you mean 'metadata'?"), std::string::npos);
    EXPECT_NE(RunHost("modl").err.find("did you mean 'model'?"), std::string::npos);
    EXPECT_EQ(RunHost("xyz").err.find("did you mean"), std::string::npos);
}

}  // namespace
