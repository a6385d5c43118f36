// The export as a host sees it, loaded by path. Failing builds use a
// copy of the module in a directory of its own, beside a script written
// for the case: the module's script is looked up beside the module.
#include <gtest/gtest.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orvu/orvu.h"
#include "plugin/module_loader.h"
#include "ui/ui_host.h"
#include "viewer/viewer_support.h"

namespace {

std::string BinDir() {
    const char* dir = std::getenv("ORVU_BIN_DIR");
    return dir != nullptr ? std::string(dir) + "/" : std::string();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Without(std::string text, const std::string& line) {
    size_t at = text.find(line);
    if (at != std::string::npos) text.erase(at, line.size());
    return text;
}

std::string Renamed(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ModuleCopy {
public:
    // script null: no orvu.tgs beside the copy.
    explicit ModuleCopy(const std::string* script) {
        char pattern[] = "/tmp/orvu-view-XXXXXX";
        dir_ = mkdtemp(pattern) != nullptr ? pattern : "";
        std::ofstream(dir_ + "/" ORVU_MODULE_FILE, std::ios::binary) << ReadAll(BinDir() + ORVU_MODULE_FILE);
        if (script != nullptr) std::ofstream(dir_ + "/orvu.tgs", std::ios::binary) << *script;
        LoadPlugin(dir_ + "/" ORVU_MODULE_FILE, &module_, &reason_);
    }
    ~ModuleCopy() {
        UnloadPlugin(&module_);
        std::remove((dir_ + "/" ORVU_MODULE_FILE).c_str());
        std::remove((dir_ + "/orvu.tgs").c_str());
        rmdir(dir_.c_str());
    }
    const std::string& Dir() const { return dir_; }
    // The copy's folder, with its separator, as the module names it when it
    // reports its script: on Windows the loader's own form ("Z:\\tmp\\...\\").
    std::string ReportedFolder() const {
#ifdef _WIN32
        wchar_t name[32768];
        DWORD n = GetModuleFileNameW(static_cast<HMODULE>(module_.handle), name, 32768);
        std::wstring full(name, n < 32768 ? n : 0);
        full.erase(full.find_last_of(L"\\/") + 1);
        return std::filesystem::path(full).u8string();
#else
        return dir_ + "/";
#endif
    }
    decltype(&orvuEditSensorMetaData) Edit() const { return module_.editSensorMetaData; }
    // The loader's reason when the copy did not load.
    const std::string& Reason() const { return reason_; }

private:
    std::string dir_;
    OrvuPlugin module_;
    std::string reason_;
};

struct FailCase {
    const char* what;
    bool writeScript;
    std::string script;
    std::string chainTail;  // after the three links above the toolkit's report
};

TEST(ViewerEditExport, AFailedBuildGivesTheChainAndLeavesNothingBehind) {
    const std::string good = ReadAll(BinDir() + "orvu.tgs");
    ASSERT_NE(good.find("warppropframe"), std::string::npos);
    const std::string open = "EditSensorMetaData 738: SensorInfoCreate failed <- "
                             "SensorInfoCreate 1126: GetSensorGUI failed <- ";
    const FailCase cases[] = {
        {"broken script", true, "frame warppropframe {\n  text\n}\n",
         "GetSensorGUI 823: Failed to parse TGS file <- UiParseScript 2: @/orvu.tgs:3:1: "
         "expected a part name"},
        {"no script", false, "",
         "GetSensorGUI 823: Failed to parse TGS file <- UiParseScript 1: @/orvu.tgs: cannot "
         "open the script"},
        {"header part missing", true, Without(good, "label propsheet \"Properties\"\n"),
         "GetSensorGUI 995: Unable to create cellarray <- UiFindPart 2: no part at "
         "'warppropframe:propsheet'"},
        // The script parses, but its one frame has another name: the frame
        // it made must not stay behind in the toolkit.
        {"form frame missing", true, Renamed(good, "frame warppropframe", "frame otherframe"),
         "GetSensorGUI 995: Unable to create cellarray <- UiFindPart 2: no part at "
         "'warppropframe'"},
        {"attitude table missing", true, Without(good, "table attitudenodes \"Attitude nodes\"\n"),
         "GetSensorGUI 1090: Unable to create cellarray <- UiFindPart 2: no part at "
         "'warppropframe:attitudegroup:attitudenodes'"},
    };
    UiHostStart(UiHostMode::Print);
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleCopy copy(c.writeScript ? &c.script : nullptr);
        ASSERT_NE(copy.Edit(), nullptr) << copy.Reason();
        SensorMetaData meta{};
        meta.sourceFileName = const_cast<char16_t*>(u"/data/VOL-ALPSMW000000000-O1B1___W");
        HostError* error = nullptr;
        EXPECT_EQ(copy.Edit()(&meta, nullptr, &error), 0);
        std::string tail = c.chainTail;
        size_t at = tail.find("@/");
        if (at != std::string::npos) tail.replace(at, 2, copy.ReportedFolder());
        EXPECT_EQ(Chain(error), open + tail);
        ErrorDispose(&error);
        // The frame of a build that failed after parsing is gone too.
        EXPECT_EQ(UiHostLiveFrameCount(), 0);
        EXPECT_EQ(UiHostShownFrameCount(), 0);
        EXPECT_EQ(copy.Edit()(&meta, nullptr, nullptr), 0);  // no holder: nothing to leak
        EXPECT_EQ(UiHostLiveFrameCount(), 0);
    }
    UiHostReset();
}

TEST(ViewerEditExport, TheInstalledScriptOpensTheWindowBesideTheModule) {
    ScopedModule module(BinDir() + ORVU_MODULE_FILE);
    ASSERT_TRUE(module.loaded()) << module.reason();
    auto edit = module.exports().editSensorMetaData;
    ASSERT_NE(edit, nullptr);
    char dir[] = "/tmp/orvu-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir), 0);  // the working directory holds no script
    UiHostStart(UiHostMode::Print);
    SensorMetaData meta{};
    meta.sourceFileName = const_cast<char16_t*>(u"/data/VOL-ALPSMW000000000-O1B1___W");
    HostError* error = nullptr;
    EXPECT_EQ(edit(&meta, nullptr, &error), 0);
    EXPECT_EQ(error, nullptr) << Chain(error);
    ASSERT_EQ(chdir(saved), 0);
    rmdir(dir);
    ASSERT_EQ(UiHostShownFrameCount(), 1);
    UiPart* frame = UiHostShownFrame(0);
    EXPECT_EQ(UiHostFrameTitle(frame), "ALOS Metadata (/data/VOL-ALPSMW000000000-O1B1___W)");
    EXPECT_EQ(UiHostValueText(UiHostFindInFrame(frame, "sourcefilename")),
              "VOL-ALPSMW000000000-O1B1___W");
    EXPECT_TRUE(UiHostFireClose(frame));
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
    UiHostReset();
}

}  // namespace
