// Hostile paths through the recognition and extraction exports: longer than
// every path buffer, non-ASCII and non-BMP characters, broken UTF-16, a
// directory where a file belongs, unreadable files, symbolic-link loops and
// a file that changes between recognition and extraction. Each gets a clear
// answer: recognised and extracted whole, or "not valid" and a report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "reliability/module_answers.h"
#include "reliability/reliability_dataset.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// The scene part of the dataset's names, as the writer chose it.
std::string SceneOf(const fs::path& dir) {
    return FileOfKind(dir, "VOL-").filename().string().substr(4);
}

// What the exports say about one volume path.
struct Answer : Extraction {
    int32_t valid = -1;
    int32_t validFlag = -1;
};

Answer Ask(const std::u16string& volume, const std::u16string& support) {
    Answer a;
    a.valid = orvuIsFileValid(volume.c_str(), nullptr, &a.validFlag);
    AskSupportAndExtract(volume, &support, &a);
    return a;
}

std::vector<std::u16string> Siblings(const fs::path& dir, const std::string& scene) {
    std::vector<std::u16string> names;
    for (const char* kind : {"VOL-", "LED-", "TRL-", "SUP-"}) {
        names.push_back(WideDir(dir) + Wide(fs::path(kind + scene)));
    }
    return names;
}

void ExpectWhole(const Answer& a, const fs::path& dir, const std::string& scene) {
    EXPECT_EQ(a.valid, 1);
    EXPECT_EQ(a.validFlag, 1);
    EXPECT_EQ(a.supportFlag, 1);
    EXPECT_EQ(a.support, Siblings(dir, scene));
    EXPECT_TRUE(a.extracted);
    EXPECT_EQ(a.reportLocation, 0);
}

void ExpectWhole(const Answer& a, const fs::path& dir) { ExpectWhole(a, dir, SceneOf(dir)); }


class Paths : public ::testing::Test {
protected:
    // A dataset in dir (below the temporary directory), or in the temporary
    // directory itself.
    fs::path Write(const fs::path& sub = {}) {
        const fs::path dir = sub.empty() ? tmp_.path() : tmp_.path() / sub;
        EXPECT_TRUE(WriteDataset(dir));
        return dir;
    }
    std::u16string Volume(const fs::path& dir) { return Wide(FileOfKind(dir, "VOL-")); }
    std::u16string Support(const fs::path& dir) { return Wide(FileOfKind(dir, "SUP-")); }

    TempDir tmp_;
};

// --------------------------------------------------------------- lengths

// Directories nested below the temporary directory so that the volume's
// full path has exactly `length` characters.
fs::path NestedTo(const fs::path& base, size_t length, size_t fileName) {
    const size_t fixed = base.string().size() + 1 + fileName;
    fs::path dir = base;
    if (length <= fixed) return dir;
    size_t left = length - fixed;  // characters of "comp/comp/.../comp/"
    while (left > 0) {
        const size_t part = left > 101 ? 100 : left - 1;
        if (part == 0) break;  // a lone separator cannot be made
        dir /= std::string(part, 'd');
        left -= part + 1;
    }
    return dir;
}

TEST_F(Paths, LongerThanEveryBufferGivesTheWholeAnswerOrNotValid) {
    // The writer's names have one length whatever the directory.
    size_t fileName = 0;
    {
        TempDir probe;
        ASSERT_TRUE(WriteDataset(probe.path()));
        fileName = FileOfKind(probe.path(), "VOL-").filename().string().size();
    }
    // 128: PathFileName's capacity; 255, 256: PathDirectory's and PathStem's.
    for (size_t length : {100u, 127u, 128u, 129u, 254u, 255u, 256u, 257u, 300u, 1000u, 4000u}) {
        SCOPED_TRACE("volume path of " + std::to_string(length) + " characters");
        const fs::path dir = NestedTo(tmp_.path(), length, fileName);
        ASSERT_TRUE(WriteDataset(dir));
        const std::u16string volume = Volume(dir);
        ASSERT_EQ(volume.size(), length);
        const Answer a = Ask(volume, Support(dir));
        // The directory with its separator fits the 255-character buffer:
        // recognised. Longer: the siblings cannot be named, so not valid
        // and no list, never a list of cut names.
        const size_t directory = WideDir(dir).size();
        if (directory < 255) {
            ExpectWhole(a, dir);
        } else {
            EXPECT_EQ(a.valid, 0);
            EXPECT_EQ(a.validFlag, 0);
            EXPECT_TRUE(a.support.empty());
            EXPECT_EQ(a.supportFlag, 0);
        }
        // Extraction takes the host's path whole, whatever its length.
        EXPECT_TRUE(a.extracted);
        EXPECT_EQ(a.source, volume);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(tmp_.path())) fs::remove_all(entry, ignored);
    }
}

// All files renamed so that the stem (scene part included) is long.
void RenameScene(const fs::path& dir, const std::string& scene) {
    const std::string old = SceneOf(dir);
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const size_t at = name.find(old);
        if (at == std::string::npos) continue;
        fs::rename(entry.path(), dir / (name.substr(0, at) + scene));
    }
}

TEST_F(Paths, LongFileNamesAroundTheStemAndNameBuffers) {
    // An image name is 3 characters longer than the volume's, and no name
    // may pass 255 bytes: 252 is the longest volume stem a set can have.
    for (size_t stem : {127u, 128u, 129u, 200u, 252u}) {
        SCOPED_TRACE("volume stem of " + std::to_string(stem) + " characters");
        const fs::path dir = Write("s" + std::to_string(stem));
        const std::string original = SceneOf(dir);
        const std::string scene = original + std::string(stem - 4 - original.size(), 'x');
        RenameScene(dir, scene);
        const std::u16string volume = WideDir(dir) + Wide(fs::path("VOL-" + scene));
        ASSERT_TRUE(fs::exists(dir / ("VOL-" + scene)));
        const Answer a = Ask(volume, WideDir(dir) + Wide(fs::path("SUP-" + scene)));
        // Every such stem fits PathStem's 256 characters: recognised whole.
        ExpectWhole(a, dir, scene);
    }
}

TEST_F(Paths, NamesNoFileSystemHoldsAreNotValid) {
    const fs::path dir = Write();
    // Stems past PathStem's 256 characters cannot name a file; the answer
    // must still be a plain no, with extraction's ephemeris report.
    for (size_t stem : {256u, 257u, 600u, 5000u}) {
        SCOPED_TRACE("volume stem of " + std::to_string(stem) + " characters");
        const std::string scene = SceneOf(dir) + std::string(stem - 4 - SceneOf(dir).size(), 'x');
        const Answer a = Ask(WideDir(dir) + Wide(fs::path("VOL-" + scene)),
                             WideDir(dir) + Wide(fs::path("SUP-" + scene)));
        EXPECT_EQ(a.valid, 0);
        EXPECT_TRUE(a.support.empty());
        EXPECT_EQ(a.supportFlag, 0);
        EXPECT_FALSE(a.extracted);
        EXPECT_EQ(a.reportLocation, 477);
    }
}

// ------------------------------------------------------------ characters

TEST_F(Paths, NonAsciiDirectoryNames) {
    const fs::path dir = Write(fs::u8path(u8"données-δοκιμή-東京"));
    const Answer a = Ask(Volume(dir), Support(dir));
    ExpectWhole(a, dir);
    EXPECT_EQ(a.source, Volume(dir));
}

TEST_F(Paths, CharactersOutsideTheBasicPlaneAsSurrogatePairs) {
    const fs::path dir = Write(fs::u8path(u8"\U0001D538\U0001D543-\U0001F6F0-\U00020BB7"));
    const std::u16string volume = Volume(dir);
    bool pair = false;
    for (size_t i = 0; i + 1 < volume.size(); ++i) {
        pair = pair || (volume[i] >= 0xD800 && volume[i] <= 0xDBFF && volume[i + 1] >= 0xDC00 &&
                        volume[i + 1] <= 0xDFFF);
    }
    ASSERT_TRUE(pair);
    const Answer a = Ask(volume, Support(dir));
    ExpectWhole(a, dir);
    EXPECT_EQ(a.source, volume);
}

TEST_F(Paths, BrokenUtf16IsNotValidAndExtractionReports) {
    const fs::path dir = Write();
    const std::u16string scene = Wide(fs::path(SceneOf(dir)));
    for (const char16_t* bad : {u"\xD800", u"\xDC00", u"\xDBFF-"}) {
        // The unpaired half replaces the dataset's directory name.
        const std::u16string volume = Wide(tmp_.path()) + bad + u"/VOL-" + scene;
        const std::u16string support = Wide(tmp_.path()) + bad + u"/SUP-" + scene;
        const Answer a = Ask(volume, support);
        EXPECT_EQ(a.valid, 0);
        EXPECT_TRUE(a.support.empty());
        EXPECT_FALSE(a.extracted);
        EXPECT_EQ(a.reportLocation, 477);
    }
}

// ------------------------------------------------------ the file system

TEST_F(Paths, DirectoryWhereAFileBelongs) {
    struct Case {
        const char* kind;
        bool extracted;      // else a report of location 477
    };
    // Recognition reads the volume only, so only a volume directory is not
    // valid. Extraction reads the leader and the supplementary file, and
    // gives no ephemeris when either cannot be read; a volume path that is
    // no file is refused the same way, though the siblings could be read.
    const Case cases[] = {{"VOL-", false}, {"LED-", false}, {"SUP-", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path dir = Write(std::string("dir-") + c.kind);
        const std::string scene = SceneOf(dir);
        const fs::path file = FileOfKind(dir, c.kind);
        fs::remove(file);
        fs::create_directory(file);
        const Answer a = Ask(Wide(dir / ("VOL-" + scene)), Wide(dir / ("SUP-" + scene)));
        EXPECT_EQ(a.valid, std::string(c.kind) == "VOL-" ? 0 : 1);
        EXPECT_EQ(a.validFlag, a.valid);
        EXPECT_EQ(a.extracted, c.extracted);
        EXPECT_EQ(a.reportLocation, c.extracted ? 0 : 477);
    }
}

TEST_F(Paths, UnreadableFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no POSIX read permission to remove: std::filesystem only sets "
                    "the read-only attribute, which still lets the file be read";
#else
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root: file permissions do not stop root from reading";
    }
#endif
    const fs::path dir = Write();
    fs::permissions(FileOfKind(dir, "LED-"), fs::perms::none);
    const Answer a = Ask(Volume(dir), Support(dir));
    EXPECT_FALSE(a.extracted);
    EXPECT_EQ(a.reportLocation, 477);
}

TEST_F(Paths, SymbolicLinkLoops) {
#ifdef _WIN32
    GTEST_SKIP() << "wine makes no symbolic links (CreateSymbolicLinkW is not implemented)";
#endif
    struct Case {
        const char* kind;
        bool extracted;  // else a report of location 477
    };
    for (const Case& c : {Case{"VOL-", false}, Case{"LED-", false}, Case{"SUP-", false}}) {
        SCOPED_TRACE(c.kind);
        const fs::path dir = Write(std::string("loop-") + c.kind);
        const std::string scene = SceneOf(dir);
        const fs::path file = FileOfKind(dir, c.kind);
        fs::remove(file);
        fs::create_symlink(file.filename(), file);  // points at itself
        const Answer a = Ask(Wide(dir / ("VOL-" + scene)), Wide(dir / ("SUP-" + scene)));
        // As with a directory: only a looping volume is not valid.
        EXPECT_EQ(a.valid, std::string(c.kind) == "VOL-" ? 0 : 1);
        // The looping link is no file: support files are incomplete.
        EXPECT_TRUE(a.support.empty());
        EXPECT_EQ(a.supportFlag, 0);
        EXPECT_EQ(a.extracted, c.extracted);
        EXPECT_EQ(a.reportLocation, c.extracted ? 0 : 477);
    }
}

TEST_F(Paths, FileChangesSizeBetweenRecognitionAndExtraction) {
    struct Case {
        const char* name;
        const char* kind;
        int64_t size;  // new size; -1: grown by a mebibyte of zeros
        bool extracted;
        int32_t location;
    };
    const Case cases[] = {
        {"leader cut in its first record", "LED-", 1000, false, 477},
        {"leader cut in the platform position record", "LED-", 4 * 4680 + 200, false, 477},
        // The reader gives no ephemeris either when the supplementary file
        // is broken, so the first report is the ephemeris one.
        {"supplementary file cut in the attitude record", "SUP-", 400, false, 477},
        {"supplementary file emptied", "SUP-", 0, false, 477},
        {"leader grown", "LED-", -1, true, 0},
        {"supplementary file grown", "SUP-", -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Write(std::string("change-") + c.kind + std::to_string(c.size + 1));
        int32_t flag = 0;
        ASSERT_EQ(orvuIsFileValid(Volume(dir).c_str(), nullptr, &flag), 1);
        const fs::path file = FileOfKind(dir, c.kind);
        if (c.size >= 0) {
            fs::resize_file(file, static_cast<uintmax_t>(c.size));
        } else {
            fs::resize_file(file, fs::file_size(file) + (1u << 20));
        }
        HostDataset host(Volume(dir), Support(dir));
        HostError* report = nullptr;
        SensorMetaData* m = orvuExtractSensorMetaData(&host.record, nullptr, &report);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(report == nullptr && m->sensorTypeName != nullptr, c.extracted);
        EXPECT_EQ(report != nullptr ? report->location : 0, c.location);
        orvuFreeSensorMetaData(m);
        ErrorDispose(&report);
    }
}

TEST(PathArguments, NullPathsAndRecordsAreNotValid) {
    int32_t flag = -1;
    EXPECT_EQ(orvuIsFileValid(nullptr, nullptr, &flag), 0);
    EXPECT_EQ(flag, 0);
    flag = -1;
    EXPECT_EQ(orvuIdentifySupportFiles(nullptr, nullptr, &flag), nullptr);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(orvuIsFileValid(u"", u"", &flag), 0);
    EXPECT_EQ(orvuIdentifySupportFiles(u"", u"", &flag), nullptr);

    OrvuFileNames names{};
    OrvuDataset dataset{};
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        const OrvuDataset* given = variant == 0 ? nullptr : &dataset;
        dataset.files = variant == 1 ? nullptr : &names;
        HostError* report = nullptr;
        SensorMetaData* m = orvuExtractSensorMetaData(given, nullptr, &report);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->sensorTypeName, nullptr);
        EXPECT_NE(report, nullptr);
        orvuFreeSensorMetaData(m);
        ErrorDispose(&report);
    }
}

}  // namespace
}  // namespace reliability
