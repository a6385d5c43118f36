// The dataset exports and the platform's file calls on the path forms a
// Windows host hands them: drive letters in either case, "\" and "/"
// separators, extended-length "\\?\" and device "\\.\" prefixes, UNC
// names, paths longer than MAX_PATH and names outside ASCII.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <string>

#include "core/native_file.h"
#include "host/host_core.h"
#include "reliability/reliability_dataset.h"
#include "windows/windows_dataset.h"

namespace windows_test {
namespace {

namespace fs = std::filesystem;

// Read whole: recognised, four support names that exist and start with the
// folder exactly as the caller spelt it, extracted with the path kept.
void ExpectWhole(const std::u16string& volume) {
    const Answer a = Ask(volume);
    EXPECT_EQ(a.exists, 1);
    EXPECT_EQ(a.valid, 1);
    ASSERT_EQ(a.support.size(), 4u);
    const std::u16string folder = volume.substr(0, volume.find_last_of(u"\\/") + 1);
    for (const std::u16string& name : a.support) {
        EXPECT_EQ(name.compare(0, folder.size(), folder), 0) << fs::path(name).u8string();
        EXPECT_EQ(PathExists(name.c_str(), nullptr), 1) << fs::path(name).u8string();
    }
    EXPECT_TRUE(a.extracted) << "report at location " << a.reportLocation;
    EXPECT_EQ(a.source, volume);
}

// IMG-* files of a folder, counted on the extended form, which has no
// length limit.
int CountImages(const fs::path& dir) {
    const std::wstring pattern = L"\\\\?\\" + dir.wstring() + L"\\IMG-*";
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        ++count;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return count;
}

class WindowsPaths : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp_.path().empty()); }
    reliability::TempDir tmp_;
};

TEST_F(WindowsPaths, EveryFormOfOnePathReadsTheSameDataset) {
    const fs::path dir = tmp_.path() / "forms";
    ASSERT_TRUE(reliability::WriteDataset(dir));
    const std::u16string native = Wide(VolumeIn(dir));
    ASSERT_GT(native.size(), 3u);
    ASSERT_EQ(native.substr(1, 2), u":\\");
    std::u16string lowerDrive = native;
    lowerDrive[0] = static_cast<char16_t>(std::towlower(lowerDrive[0]));
    std::u16string mixed = Slashes(native, u'\\', u'/');
    mixed[mixed.find_last_of(u'/')] = u'\\';
    struct Form {
        const char* what;
        std::u16string path;
    };
    const Form forms[] = {
        {"backslashes", native},
        {"forward slashes", Slashes(native, u'\\', u'/')},
        {"forward slashes, backslash before the file", mixed},
        {"lower-case drive letter", lowerDrive},
        {"extended-length prefix", u"\\\\?\\" + native},
        {"device prefix", u"\\\\.\\" + native},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        ExpectWhole(form.path);
    }
}

// A UNC name splits at its separators like any other path; a share that
// cannot be reached is a plain "not valid", never a hang or a crash.
TEST_F(WindowsPaths, UncNamesSplitAndAnUnreachableShareIsNotValid) {
    const std::u16string unc = u"\\\\server\\share\\scenes\\VOL-ALPSMN010002500-O1B1___F";
    char16_t part[256];
    PathDirectory(unc.c_str(), part, 256);
    EXPECT_EQ(std::u16string(part), u"\\\\server\\share\\scenes\\");
    PathFileName(unc.c_str(), part, 256);
    EXPECT_EQ(std::u16string(part), u"VOL-ALPSMN010002500-O1B1___F");
    PathStem(u"\\\\server\\share\\LED-A.DAT", part, 256);
    EXPECT_EQ(std::u16string(part), u"LED-A");
    for (const std::u16string& path :
         {unc, std::u16string(u"\\\\?\\UNC\\server\\share\\scenes\\VOL-ALPSMN010002500-O1B1___F")}) {
        const Answer a = Ask(path);
        EXPECT_EQ(a.exists, 0);
        EXPECT_EQ(a.valid, 0);
        EXPECT_TRUE(a.support.empty());
        EXPECT_FALSE(a.extracted);
        EXPECT_NE(a.reportLocation, 0);
    }
}

// Past MAX_PATH (260) the plain form must still reach the file: a host
// passes the name it was given, and Windows refuses such names in most
// calls unless they carry the extended-length prefix.
TEST_F(WindowsPaths, LongerThanMaxPathIsReadWhole) {
    for (size_t length : {259u, 261u, 300u, 1000u}) {
        SCOPED_TRACE("path of at least " + std::to_string(length) + " characters");
        fs::path dir = tmp_.path();
        while (dir.wstring().size() + 30 < length) dir /= std::wstring(60, L'd');
        ASSERT_TRUE(reliability::WriteDataset(dir));
        const std::u16string volume = Wide(VolumeIn(dir));
        ASSERT_GE(volume.size(), length);
        EXPECT_EQ(PathExists(volume.c_str(), nullptr), 1);
        NativeFile file;
        ASSERT_TRUE(file.Open(volume.c_str()));
        unsigned char head[16];
        EXPECT_TRUE(file.ReadAt(0, head, sizeof head));
        file.Close();
        const std::u16string folder = Wide(dir) + u"\\";
        NameList* images = ListFilesMatching(folder.c_str(), u"IMG-*");
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(images->count, CountImages(dir));
        NameListFree(images, nullptr);
        // The module's own buffers name siblings only below 255 characters;
        // extraction takes the host's path whole at any length.
        const Answer a = Ask(volume);
        EXPECT_TRUE(a.extracted) << "report at location " << a.reportLocation;
        EXPECT_EQ(a.source, volume);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(tmp_.path())) fs::remove_all(entry, ignored);
    }
}

TEST_F(WindowsPaths, NonAsciiNamesGoThroughTheWideCalls) {
    const struct {
        const char* what;
        std::wstring folder;
    } cases[] = {
        {"Latin-1 letters", L"D\u00e4t\u00e9n-\u00fc"},
        {"CJK", L"\u885b\u661f\u753b\u50cf"},
        {"outside the basic plane", L"scene-\U0001F6F0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = tmp_.path() / c.folder;
        ASSERT_TRUE(reliability::WriteDataset(dir));
        const std::u16string volume = Wide(VolumeIn(dir));
        ASSERT_NE(volume.find(std::u16string(c.folder.begin(), c.folder.end())), std::u16string::npos);
        ExpectWhole(volume);
    }
}

}  // namespace
}  // namespace windows_test
