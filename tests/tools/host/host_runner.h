// Runs the built orvu-host as a subprocess and collects what it printed.
#ifndef ORVU_TESTS_HOST_HOST_RUNNER_H
#define ORVU_TESTS_HOST_HOST_RUNNER_H

#include <string>

struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// ORVU_BIN_DIR, where the build puts orvu-host, liborvu.so and orvu-synth.
std::string BinDir();
// Runs a program of BinDir() with arguments already quoted for the shell.
HostRun RunTool(const std::string& tool, const std::string& arguments);
HostRun RunHost(const std::string& arguments);
// Runs a whole shell command line.
HostRun RunCommand(const std::string& commandLine);
// A name under the system's temporary folder that no other test run uses
// (a random part between the stem and the suffix); nothing is created.
std::string FreshTempName(const std::string& stem, const std::string& suffix);
// Single-quoted for the shell.
std::string Quote(const std::string& text);

#endif
