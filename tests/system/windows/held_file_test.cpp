// A dataset file held open by another process: what Windows allows depends
// on the access and sharing that process asked for. Whatever it is, the
// exports answer plainly: read whole where sharing allows reading, else
// "not valid" or a report, and read whole again once the file is let go.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "reliability/reliability_dataset.h"
#include "windows/windows_dataset.h"

namespace windows_test {
namespace {

namespace fs = std::filesystem;

// The helper program, running, with the write end of its standard input.
class Holder {
public:
    Holder(const fs::path& file, const wchar_t* access, const wchar_t* sharing) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE inRead = nullptr, outWrite = nullptr;
        if (!CreatePipe(&inRead, &input_, &inherit, 0)) return;
        if (!CreatePipe(&output_, &outWrite, &inherit, 0)) return;
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = inRead;
        start.hStdOutput = outWrite;
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring line = L"\"" + Program() + L"\" \"" + file.wstring() + L"\" " + access + L" " +
                            sharing;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                           &info)) {
            process_ = info.hProcess;
            CloseHandle(info.hThread);
        }
        CloseHandle(inRead);
        CloseHandle(outWrite);
        char said[8] = {};
        DWORD got = 0;
        held_ = process_ != nullptr && ReadFile(output_, said, 4, &got, nullptr) && got == 4 &&
                std::string(said, 4) == "held";
    }
    ~Holder() { Release(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool Held() const { return held_; }
    // Closes its input; it closes the file and exits.
    void Release() {
        if (input_ != nullptr) CloseHandle(input_);
        input_ = nullptr;
        if (process_ != nullptr) {
            WaitForSingleObject(process_, 30000);
            CloseHandle(process_);
        }
        process_ = nullptr;
        if (output_ != nullptr) CloseHandle(output_);
        output_ = nullptr;
    }

private:
    static std::wstring Program() {
        const char* bin = std::getenv("ORVU_BIN_DIR");
        return (fs::u8path(bin != nullptr ? bin : ".") / "orvu-hold-file.exe").wstring();
    }
    HANDLE input_ = nullptr, output_ = nullptr, process_ = nullptr;
    bool held_ = false;
};

fs::path OfKind(const fs::path& volume, const char* kind) {
    std::wstring name = volume.filename().wstring();
    name.replace(0, 4, std::wstring(kind, kind + 4));
    return volume.parent_path() / name;
}

TEST(HeldFile, ReadWhereSharingAllowsAndPlainlyRefusedWhereNot) {
    reliability::TempDir tmp;
    const fs::path dir = tmp.path() / "held";
    ASSERT_TRUE(reliability::WriteDataset(dir));
    const fs::path volume = VolumeIn(dir);
    const std::u16string wide = Wide(volume);
    struct Case {
        const char* what;
        const char* kind;
        const wchar_t* access;
        const wchar_t* sharing;
        bool whole;      // read whole while held
        bool valid;      // recognised while held
    };
    const Case cases[] = {
        {"a reader sharing reads", "LED-", L"read", L"r", true, true},
        {"a writer sharing reads and writes", "LED-", L"write", L"rw", true, true},
        // Our read is what its sharing must allow, and we share its writes.
        {"a writer sharing reads only", "VOL-", L"write", L"r", true, true},
        {"a renamer or deleter sharing everything", "LED-", L"delete", L"rwd", true, true},
        // Recognition reads the volume; extraction reads it too, to refuse a
        // set whose volume does not read as one, and the other files.
        {"the volume held with no sharing", "VOL-", L"read", L"none", false, false},
        {"the leader held with no sharing", "LED-", L"read", L"none", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Holder holder(OfKind(volume, c.kind), c.access, c.sharing);
        ASSERT_TRUE(holder.Held());
        const Answer held = Ask(wide);
        EXPECT_EQ(held.valid, c.valid ? 1 : 0);
        EXPECT_EQ(held.extracted, c.whole);
        if (!c.whole) {
            EXPECT_NE(held.reportLocation, 0);
        }
        holder.Release();
        const Answer after = Ask(wide);
        EXPECT_EQ(after.valid, 1);
        EXPECT_TRUE(after.extracted) << "report at location " << after.reportLocation;
    }
}

}  // namespace
}  // namespace windows_test
