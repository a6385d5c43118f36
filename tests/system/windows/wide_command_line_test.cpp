// The tools on a Windows command line that is not ASCII: orvu-synth writes
// into a folder so named and orvu-host reads it, both taking the wide
// command line as UTF-8, and orvu-host writes the names back as UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "reliability/reliability_dataset.h"
#include "windows/windows_dataset.h"

namespace windows_test {
namespace {

namespace fs = std::filesystem;

fs::path Tool(const char* name) {
    const char* dir = std::getenv("ORVU_BIN_DIR");
    return fs::u8path(dir != nullptr ? dir : ".") / (std::string(name) + ".exe");
}

// cmd.exe runs the line; the outer quotes are the ones it drops.
int RunLine(const std::wstring& line) { return _wsystem((L"\"" + line + L"\"").c_str()); }

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

TEST(WideCommandLine, ToolsTakeAndGiveNonAsciiNames) {
    reliability::TempDir tmp;
    const fs::path dir = tmp.path() / L"Sz\u00e9n\u00e9-\u885b\u661f-\U0001F6F0";
    ASSERT_EQ(RunLine(Quoted(Tool("orvu-synth")) + L" --sensor prism --lines 16 --out " + Quoted(dir) +
                  L" >NUL"),
              0);
    const fs::path volume = VolumeIn(dir);
    ASSERT_TRUE(fs::exists(volume)) << volume.u8string();
    EXPECT_EQ(RunLine(Quoted(Tool("orvu-host")) + L" check " + Quoted(volume) + L" >NUL"), 0);
    const fs::path out = tmp.path() / "support.txt";
    ASSERT_EQ(RunLine(Quoted(Tool("orvu-host")) + L" support " + Quoted(volume) + L" >" + Quoted(out)),
              0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // One UTF-8 name a line, each in the folder as given, "\n" line ends.
    EXPECT_NE(text.str().find(volume.u8string() + "\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find('\r'), std::string::npos);
}

}  // namespace
}  // namespace windows_test
