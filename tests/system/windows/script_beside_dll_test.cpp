// The module's script as Windows hosts meet it: orvu.tgs is found beside
// orvu.dll (not in the working directory, even one that holds another
// orvu.tgs), in a folder whose name is not ASCII, with CRLF line ends as a
// Windows editor or a checkout with autocrlf leaves them. A CRLF script
// reads like its LF original, and its errors name the same line and column.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "plugin/module_loader.h"
#include "reliability/reliability_dataset.h"
#include "ui/ui_host.h"

namespace windows_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Chain(const HostError* e) {
    std::string out;
    for (; e != nullptr; e = e->cause) {
        if (!out.empty()) out += " <- ";
        for (const char16_t* m = e->message; m != nullptr && *m != 0; ++m) {
            out += static_cast<char>(*m < 128 ? *m : '?');
        }
    }
    return out;
}

fs::path BinDir() {
    const char* dir = std::getenv("ORVU_BIN_DIR");
    return fs::u8path(dir != nullptr ? dir : ".");
}

// A copy of orvu.dll with a script beside it, loaded from its own folder;
// the working directory is another folder, holding a script of its own.
class ModuleBesideScript {
public:
    ModuleBesideScript(const fs::path& root, const std::string& script) {
        folder_ = root / L"Modul-\u00e9t\u00e9-\u885b\u661f";
        fs::create_directories(folder_);
        fs::copy_file(BinDir() / ORVU_MODULE_FILE, folder_ / ORVU_MODULE_FILE);
        WriteAll(folder_ / "orvu.tgs", script);
        const fs::path elsewhere = root / "working";
        fs::create_directories(elsewhere);
        WriteAll(elsewhere / "orvu.tgs", "this is not a script\r\n");
        saved_ = fs::current_path();
        fs::current_path(elsewhere);
        module_ = std::make_unique<ScopedModule>((folder_ / ORVU_MODULE_FILE).u8string());
    }
    ~ModuleBesideScript() {
        module_.reset();
        std::error_code ignored;
        fs::current_path(saved_, ignored);
    }
    ModuleBesideScript(const ModuleBesideScript&) = delete;
    ModuleBesideScript& operator=(const ModuleBesideScript&) = delete;

    decltype(&orvuEditSensorMetaData) Edit() const { return module_->exports().editSensorMetaData; }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_, saved_;
    std::unique_ptr<ScopedModule> module_;
};

TEST(ScriptBesideDll, CrlfScriptInANonAsciiFolderOpensTheWindow) {
    const std::string script = ReadAll(BinDir() / "orvu.tgs");
    ASSERT_FALSE(script.empty());
    ASSERT_EQ(script.find('\r'), std::string::npos);
    reliability::TempDir tmp;
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CRLF" : "LF");
        ModuleBesideScript module(tmp.path() / (crlf ? "crlf" : "lf"), crlf ? Crlf(script) : script);
        ASSERT_NE(module.Edit(), nullptr);
        UiHostStart(UiHostMode::Print);
        SensorMetaData meta{};
        meta.sourceFileName = const_cast<char16_t*>(u"C:\\data\\VOL-ALPSMW000000000-O1B1___W");
        HostError* error = nullptr;
        // 0 and no report: the window was shown and closed (as natively).
        EXPECT_EQ(module.Edit()(&meta, nullptr, &error), 0);
        EXPECT_EQ(error, nullptr) << Chain(error);
        ErrorDispose(&error);
        ASSERT_EQ(UiHostShownFrameCount(), 1);
        UiPart* frame = UiHostShownFrame(0);
        EXPECT_EQ(UiHostFrameTitle(frame), "ALOS Metadata (C:\\data\\VOL-ALPSMW000000000-O1B1___W)");
        EXPECT_EQ(UiHostValueText(UiHostFindInFrame(frame, "sourcefilename")),
                  "VOL-ALPSMW000000000-O1B1___W");
        EXPECT_TRUE(UiHostFireClose(frame));
        EXPECT_EQ(UiHostLiveFrameCount(), 0);
        UiHostReset();
    }
}

TEST(ScriptBesideDll, CrlfErrorsNameTheSameLineAndColumn) {
    const std::string broken = "frame warppropframe {\n  text\n}\n";
    reliability::TempDir tmp;
    std::string reports[2];
    for (const bool crlf : {false, true}) {
        ModuleBesideScript module(tmp.path() / (crlf ? "crlf" : "lf"), crlf ? Crlf(broken) : broken);
        ASSERT_NE(module.Edit(), nullptr);
        UiHostStart(UiHostMode::Print);
        SensorMetaData meta{};
        meta.sourceFileName = const_cast<char16_t*>(u"C:\\data\\VOL-ALPSMW000000000-O1B1___W");
        HostError* error = nullptr;
        EXPECT_EQ(module.Edit()(&meta, nullptr, &error), 0);
        const std::string chain = Chain(error);
        ErrorDispose(&error);
        UiHostReset();
        // The folder differs between the two; what follows the script's name must not.
        const size_t at = chain.find("orvu.tgs");
        ASSERT_NE(at, std::string::npos) << chain;
        reports[crlf ? 1 : 0] = chain.substr(at);
    }
    EXPECT_EQ(reports[0], "orvu.tgs:3:1: expected a part name");
    EXPECT_EQ(reports[1], reports[0]);
}

}  // namespace
}  // namespace windows_test
