// Peak memory of the host's output against the number of attitude nodes.
// A scene from orvu-synth gets a supplementary file whose attitude record
// holds N nodes (the record's 64 MiB bound allows 838,860); then each
// command runs as a child process, its output sent to /dev/null, and the
// child's peak resident set (getrusage of the child) and time are printed.
// What must hold: the peak grows with N by about the records themselves
// (80 bytes a node in the file, 96 in memory), not by a tree of the output.
//
// usage: [ORVU_HOST=path] bench_output_memory [NODES...]   (default 10000 800000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint32_t GetB4(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

void PutB4(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

void PutB8(std::string& b, size_t at, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i) b[at + i] = char(bits >> (56 - 8 * i));
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The attitude record (type 210) rebuilt with `count` nodes, each a copy of
// the first with its time moved on by the record's interval.
std::string WithAttitudeNodes(const std::string& sup, uint32_t count) {
    std::string out;
    size_t at = 0;
    while (at + 12 <= sup.size()) {
        const uint32_t length = GetB4(sup, at + 8);
        if (length < 12 || at + length > sup.size()) break;
        std::string record = sup.substr(at, length);
        if (uint8_t(record[5]) == 210 && length >= 48 + 80) {
            const std::string first = record.substr(48, 80);
            record.resize(48);
            PutB4(record, 8, 48 + 80 * count);
            PutB4(record, 44, count);
            PutB8(record, 28, 1.0);
            PutB8(record, 36, 0.1);
            for (uint32_t k = 0; k < count; ++k) {
                std::string node = first;
                PutB8(node, 16, 1.0 + 0.1 * k);  // 800,000 nodes end within the day
                record += node;
            }
        }
        out += record;
        at += length;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(uint32_t(std::strtoul(argv[i], nullptr, 10)));
    if (counts.empty()) counts = {10000, 800000};
    const fs::path root = fs::temp_directory_path() / ("orvu-bench-output-" + std::to_string(getpid()));
    const std::string synth = std::string(ORVU_SYNTH_PATH) + " --sensor avnir2 --lines 40 --out ";
    if (std::system((synth + "'" + (root / "scene").string() + "' >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "orvu-synth failed\n");
        return 1;
    }
    fs::path volume, sup;
    for (const auto& entry : fs::directory_iterator(root / "scene")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("VOL-", 0) == 0) volume = entry.path();
        if (name.rfind("SUP-", 0) == 0) sup = entry.path();
    }
    const std::string original = Slurp(sup);
    // ORVU_HOST names another build's host, to compare one with another.
    const char* otherHost = std::getenv("ORVU_HOST");
    const std::string host = otherHost != nullptr ? otherHost : ORVU_HOST_PATH;
    std::printf("%-10s %-28s %10s %12s %9s\n", "nodes", "command", "SUP MiB", "peak RSS MiB", "seconds");
    for (uint32_t count : counts) {
        const std::string bigger = WithAttitudeNodes(original, count);
        std::ofstream(sup, std::ios::binary | std::ios::trunc) << bigger;
        const std::vector<std::vector<std::string>> commands = {
            {host, "--json", "metadata", volume.string()},
            {host, "metadata", volume.string()},
            {host, "report", volume.string(), "--html", (root / "report.html").string()},
            {host, "view", volume.string(), "--html", (root / "view.html").string()},
        };
        for (const auto& command : commands) {
            const Measured m = RunChild(command);
            std::string name;
            for (size_t i = 1; i < command.size() && command[i] != volume.string(); ++i) {
                name += command[i] + " ";
            }
            std::printf("%-10u %-28s %10.1f %12.1f %9.2f%s\n", count, name.c_str(),
                        bigger.size() / 1048576.0, m.peakKiB / 1024.0, m.seconds,
                        WIFEXITED(m.status) && WEXITSTATUS(m.status) <= 1 ? "" : "  (failed)");
        }
    }
    fs::remove_all(root);
    return 0;
}
