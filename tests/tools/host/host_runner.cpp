#include "host/host_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string BinDir() {
    const char* dir = std::getenv("ORVU_BIN_DIR");
    return dir != nullptr ? dir : "";
}

#ifdef _WIN32
// cmd.exe runs std::system's line: one double-quoted word (paths here hold
// no double quote).
std::string Quote(const std::string& text) { return "\"" + text + "\""; }
#else
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
#endif

HostRun RunTool(const std::string& tool, const std::string& arguments) {
    return RunCommand(Quote(BinDir() + "/" + tool) + " " + arguments);
}

std::string FreshTempName(const std::string& stem, const std::string& suffix) {
    std::random_device seed;
    return (fs::temp_directory_path() / (stem + "-" + std::to_string(seed()) + suffix)).string();
}

HostRun RunCommand(const std::string& commandLine) {
    const std::string base = FreshTempName("orvu-host-run", "");
    const fs::path out = base + ".out";
    const fs::path err = base + ".err";
    const std::string command = commandLine + " >" +
                                Quote(out.string()) + " 2>" + Quote(err.string());
#ifdef _WIN32
    // cmd.exe drops the outer quotes of a line that starts with one.
    const int status = std::system(("\"" + command + "\"").c_str());
#else
    const int status = std::system(command.c_str());
#endif
    HostRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    std::error_code ignored;
    fs::remove(out, ignored);
    fs::remove(err, ignored);
    return run;
}

HostRun RunHost(const std::string& arguments) { return RunTool("orvu-host", arguments); }
