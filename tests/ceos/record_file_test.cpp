// A file that changes under the reader, and one it may not read.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "ceos/ceos_record_file.h"
#include "ceos/reader_run.h"

namespace {

std::string WriteRecordFile(const std::string& name, uint32_t length) {
    const std::string path = ::testing::TempDir() + name + "_" + std::to_string(getpid());
    std::vector<char> bytes(length, ' ');
    bytes[5] = char(192);
    bytes[8] = char(length >> 24), bytes[9] = char(length >> 16);
    bytes[10] = char(length >> 8), bytes[11] = char(length);
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

TEST(CeosRecordFile, AFileThatShrinksGivesAReason) {
    const std::string path = WriteRecordFile("orvu_ceos_shrink", 360);
    ceos::Problem problem;
    {
        ceos::RecordFile file;
        ASSERT_TRUE(file.Open(ceostest::Wide(path), u"F", &problem));
        std::filesystem::resize_file(path, 100);  // after the size was taken
        ceos::Record record;
        EXPECT_FALSE(file.ReadRecord(0, 1, {"descriptor", 192, 12, 1000, 0}, &record, &problem));
    }
    EXPECT_EQ(ceostest::Narrow(problem.Text()),
              "F: record 1 (descriptor), offset 0: read failed: the file shrank or cannot be read");
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

TEST(CeosRecordFile, AnUnreadableFileGivesAReason) {
#ifdef _WIN32
    GTEST_SKIP() << "no owner-only permissions to take away";
#else
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
#endif
    const std::string path = WriteRecordFile("orvu_ceos_unreadable", 360);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    ceos::RecordFile file;
    ceos::Problem problem;
    EXPECT_FALSE(file.Open(ceostest::Wide(path), u"F", &problem));
    EXPECT_EQ(ceostest::Narrow(problem.Text()), "F: cannot be opened for reading");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    std::filesystem::remove(path);
}

TEST(CeosRecordFile, OnlyTheFirstReasonIsKept) {
    ceos::Problem problem;
    EXPECT_EQ(problem.Text(), nullptr);
    problem.NoteFile(u"A", "first");
    problem.NoteRecord(u"B", 2, "kind", 3, "second");
    EXPECT_EQ(ceostest::Narrow(problem.Text()), "A: first");
}

}  // namespace
