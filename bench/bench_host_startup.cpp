// orvu-host as a whole process against cat of the same metadata files.
// Each round runs every command once, in an order that turns with the
// round, so that a load coming and going on a shared machine falls on all
// of them alike; a command's figure is the median of its per-round ratios
// to cat's run of that round, printed with the spread of those ratios
// (the 10th and 90th percentiles) and the medians of the times.
//
// usage: [ORVU_HOST=path] bench_host_startup [ROUNDS [VOLUME]]
//        (default 300 rounds, the build's bundled sample)
#include <sys/wait.h>

#include "child_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Command {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> seconds;
    std::vector<double> ratios;  // to cat in the same round
};

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * double(values.size() - 1) + 0.5)];
}

// The volume, leader, supplementary and trailer files beside the volume.
std::vector<std::string> MetadataFiles(const fs::path& volume) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(volume.parent_path())) {
        const std::string name = entry.path().filename().string();
        for (const char* prefix : {"VOL-", "LED-", "SUP-", "TRL-"}) {
            if (name.rfind(prefix, 0) == 0) files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

fs::path SampleVolume(const fs::path& sampleDir) {
    for (const auto& entry : fs::directory_iterator(sampleDir)) {
        if (entry.path().filename().string().rfind("VOL-", 0) == 0) return entry.path();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const fs::path volume = argc > 2 ? fs::path(argv[2]) : SampleVolume(ORVU_SAMPLE_DIR);
    if (volume.empty()) {
        std::fprintf(stderr, "no volume file\n");
        return 1;
    }
    const char* otherHost = std::getenv("ORVU_HOST");
    const std::string host = otherHost != nullptr ? otherHost : ORVU_HOST_PATH;
    std::vector<std::string> cat = {"/bin/cat"};
    for (const std::string& file : MetadataFiles(volume)) cat.push_back(file);
    std::vector<Command> commands = {
        {"cat of the metadata files", cat, {}, {}},
        {"metadata", {host, "metadata", volume.string()}, {}, {}},
        {"--json metadata", {host, "--json", "metadata", volume.string()}, {}, {}},
        {"check", {host, "check", volume.string()}, {}, {}},
        {"titles", {host, "titles"}, {}, {}},
        {"--version", {host, "--version"}, {}, {}},
        {"/bin/true", {"/bin/true"}, {}, {}},
    };
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> round(commands.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            const size_t k = (i + static_cast<size_t>(r)) % commands.size();
            const Measured m = RunChild(commands[k].argv);
            if (!WIFEXITED(m.status) || WEXITSTATUS(m.status) != 0) {
                std::fprintf(stderr, "%s failed (status %d)\n", commands[k].name.c_str(), m.status);
                return 1;
            }
            round[k] = m.seconds;
        }
        for (size_t k = 0; k < commands.size(); ++k) {
            commands[k].seconds.push_back(round[k]);
            commands[k].ratios.push_back(round[k] / round[0]);
        }
    }
    std::printf("%d rounds, each command once a round, turning order\n", rounds);
    std::printf("%-28s %10s %10s %22s\n", "command", "median ms", "min ms", "/ cat: median (p10-p90)");
    for (const Command& c : commands) {
        std::printf("%-28s %10.3f %10.3f %10.2f (%.2f-%.2f)\n", c.name.c_str(), Quantile(c.seconds, 0.5) * 1e3,
                    Quantile(c.seconds, 0.0) * 1e3, Quantile(c.ratios, 0.5), Quantile(c.ratios, 0.1),
                    Quantile(c.ratios, 0.9));
    }
    return 0;
}
