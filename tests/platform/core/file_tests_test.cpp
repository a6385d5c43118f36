#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/native_file.h"
#include "host/host_core.h"

namespace fs = std::filesystem;

namespace {

std::u16string Wide(const std::string& utf8) {
    std::u16string out;
    EXPECT_TRUE(Utf8ToWide(utf8, &out));
    return out;
}

class FileTests : public testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "orvu-core-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string& name, const std::string& bytes = "x") {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::u16string At(const std::string& name) const { return Wide((dir_ / name).string()); }
    std::u16string Dir() const { return Wide(dir_.string()); }

    // Copies and frees a listing; an empty vector for null.
    static std::vector<std::u16string> Take(NameList* list) {
        std::vector<std::u16string> out;
        if (list == nullptr) return out;
        for (int32_t i = 0; i < list->count; ++i) out.emplace_back(list->names[i]);
        NameListFree(list, nullptr);
        return out;
    }

    fs::path dir_;
};

TEST_F(FileTests, ListingMatchesIgnoringCaseAndSorts) {
    Write("IMG-ALPSM-UBA2.1B1");
    Write("img-alpsm-uba1.1b1");
    Write("IMG-ALPSM-UBA1.1B1.aux.xml");
    Write("LED-ALPSM.1B1");
    Write("XIMG-ALPSM");
    fs::create_directory(dir_ / "IMG-folder");
    fs::create_symlink(dir_ / "IMG-loop", dir_ / "IMG-loop");
    fs::create_symlink(dir_ / "LED-ALPSM.1B1", dir_ / "Img-link");

    const std::vector<std::u16string> expected = {
        At("img-alpsm-uba1.1b1"),
        At("IMG-ALPSM-UBA1.1B1.aux.xml"),
        At("IMG-ALPSM-UBA2.1B1"),
        At("Img-link"),
    };
    EXPECT_EQ(Take(ListFilesMatching(Dir().c_str(), u"img-*")), expected);
    // A directory given with its separator gives the same full paths.
    EXPECT_EQ(Take(ListFilesMatching((Dir() + u"/").c_str(), u"IMG-*")), expected);

    EXPECT_EQ(Take(ListFilesMatching(Dir().c_str(), u"*-uba2*")),
              std::vector<std::u16string>{At("IMG-ALPSM-UBA2.1B1")});
    EXPECT_EQ(Take(ListFilesMatching(Dir().c_str(), u"led-alpsm.1b?")),
              std::vector<std::u16string>{At("LED-ALPSM.1B1")});
}

TEST_F(FileTests, ListingGivesNullWhenNothingOrUnreadable) {
    Write("VOL-A");
    EXPECT_EQ(ListFilesMatching(Dir().c_str(), u"TRL-*"), nullptr);
    EXPECT_EQ(ListFilesMatching(At("missing").c_str(), u"*"), nullptr);
    EXPECT_EQ(ListFilesMatching(At("VOL-A").c_str(), u"*"), nullptr);  // a file, not a directory
    EXPECT_EQ(ListFilesMatching(nullptr, u"*"), nullptr);
    EXPECT_EQ(ListFilesMatching(Dir().c_str(), nullptr), nullptr);
    const char16_t lone[] = {u'/', 0xD800, 0};
    EXPECT_EQ(ListFilesMatching(lone, u"*"), nullptr);
}

TEST_F(FileTests, PathExistsOnlyForRegularFiles) {
    Write("file");
    fs::create_directory(dir_ / "sub");
    fs::create_symlink(dir_ / "loop", dir_ / "loop");
    fs::create_symlink(dir_ / "file", dir_ / "link");
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    HostError* e = nullptr;
    EXPECT_NE(PathExists(At("file").c_str(), &e), 0);
    EXPECT_NE(PathExists(At("link").c_str(), &e), 0);
    EXPECT_EQ(PathExists(At("sub").c_str(), &e), 0);
    EXPECT_EQ(PathExists(At("loop").c_str(), &e), 0);
    EXPECT_EQ(PathExists(At("fifo").c_str(), &e), 0);
    EXPECT_EQ(PathExists(At("none").c_str(), &e), 0);
    EXPECT_EQ(PathExists(nullptr, &e), 0);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(NativeEntryKind(At("sub").c_str()), NativeEntry::Directory);
    EXPECT_EQ(NativeEntryKind(At("fifo").c_str()), NativeEntry::Other);
}

TEST_F(FileTests, PathExistsIgnoresLetterCaseOfTheName) {
    Write("vol-alpsmn012345670-o1b1___f");
    fs::create_directory(dir_ / "led-alpsmn012345670-o1b1___f");
    HostError* e = nullptr;
    EXPECT_NE(PathExists(At("VOL-alpsmn012345670-o1b1___f").c_str(), &e), 0);
    EXPECT_NE(PathExists(At("VOL-ALPSMN012345670-O1B1___F").c_str(), &e), 0);
    // A directory of that name is still no file, and a different name no match.
    EXPECT_EQ(PathExists(At("LED-alpsmn012345670-o1b1___f").c_str(), &e), 0);
    EXPECT_EQ(PathExists(At("VOL-alpsmn012345670-o1b1___").c_str(), &e), 0);
    EXPECT_EQ(e, nullptr);
}

#ifndef _WIN32
// The spelling a host can open. Each case writes its own names into a
// fresh folder and asks for one formed name.
TEST_F(FileTests, PathAsOnDiskGivesTheSpellingThatExists) {
    struct Case {
        const char* what;
        std::vector<std::string> files, folders;
        std::string asked;
        const char* expected;  // null: no such file
    };
    const Case cases[] = {
        {"exact name kept as formed", {"LED-a", "led-a"}, {}, "LED-a", "LED-a"},
        {"only another case on disk", {"led-scene_f"}, {}, "LED-SCENE_F", "led-scene_f"},
        {"mixed case on disk", {"Sup-Scene"}, {}, "SUP-scene", "Sup-Scene"},
        {"several: first in code-unit order", {"vol-x", "Vol-x", "VOL-X"}, {}, "vOL-x", "VOL-X"},
        {"a folder of that spelling is no file", {}, {"trl-a"}, "TRL-a", nullptr},
        {"a folder skipped for a file", {"trl-b"}, {"TRL-B"}, "Trl-b", "trl-b"},
        {"exact folder, variant file: no file", {"img-c"}, {"IMG-C"}, "IMG-C", nullptr},
        {"nothing like it", {"LED-a"}, {}, "LED-ab", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        for (const std::string& f : c.files) Write(f);
        for (const std::string& f : c.folders) fs::create_directory(dir_ / f);
        HostError* e = nullptr;
        char16_t* spelled = PathAsOnDisk(At(c.asked).c_str(), &e);
        EXPECT_EQ(e, nullptr);
        if (c.expected == nullptr) {
            EXPECT_EQ(spelled, nullptr);
        } else {
            ASSERT_NE(spelled, nullptr);
            EXPECT_EQ(std::u16string(spelled), At(c.expected));
        }
        HostFree(spelled);
    }
    HostError* e = nullptr;
    EXPECT_EQ(PathAsOnDisk(nullptr, &e), nullptr);
    EXPECT_EQ(e, nullptr);
}
#endif

TEST_F(FileTests, NativeFileReadsExactRanges) {
    Write("data", "0123456789");
    Write("\xc3\xa9t\xc3\xa9", "abc");  // a non-ASCII name
    NativeFile file;
    ASSERT_TRUE(file.Open(At("data").c_str()));
    EXPECT_EQ(file.Size(), 10u);
    char bytes[4] = {};
    ASSERT_TRUE(file.ReadAt(6, bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_FALSE(file.ReadAt(7, bytes, 4));
    EXPECT_FALSE(file.ReadAt(11, bytes, 0));
    EXPECT_FALSE(file.ReadAt(UINT64_MAX, bytes, 2));
    EXPECT_TRUE(file.ReadAt(10, bytes, 0));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.ReadAt(0, bytes, 1));

    EXPECT_TRUE(file.Open((Dir() + u"/\u00e9t\u00e9").c_str()));
    EXPECT_EQ(file.Size(), 3u);
}

TEST_F(FileTests, NativeFileRefusesWhatIsNotARegularFile) {
    fs::create_directory(dir_ / "sub");
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    NativeFile file;
    EXPECT_FALSE(file.Open(At("sub").c_str()));
    EXPECT_FALSE(file.Open(At("fifo").c_str()));  // refused, not waited on
    EXPECT_FALSE(file.Open(At("none").c_str()));
    EXPECT_FALSE(file.Open(nullptr));
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
