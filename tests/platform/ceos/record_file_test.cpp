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

// A file of records of the given lengths, each record's bytes after its
// header set to its own number, so that any byte from the wrong place shows.
std::string WriteRecords(const std::string& name, const std::vector<uint32_t>& lengths) {
    const std::string path = ::testing::TempDir() + name + "_" + std::to_string(getpid());
    std::vector<char> bytes;
    for (size_t k = 0; k < lengths.size(); ++k) {
        std::vector<char> r(lengths[k], char('a' + k % 26));
        r[5] = char(192);
        r[8] = char(lengths[k] >> 24), r[9] = char(lengths[k] >> 16);
        r[10] = char(lengths[k] >> 8), r[11] = char(lengths[k]);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

// Read whole at open: small files come in the first read, larger ones in
// two, one beyond the limit record by record; every record's bytes are its
// own, whichever way they came.
TEST(CeosRecordFile, OpenWholeGivesEveryRecordWhateverTheFileSize) {
    const struct { const char* name; std::vector<uint32_t> lengths; uint64_t limit; } cases[] = {
        {"small", {360, 360, 720}, 4u << 20},
        {"one_short_of_the_first_read", {65535}, 4u << 20},
        {"exactly_the_first_read", {65536}, 4u << 20},
        {"past_the_first_read", {40000, 40000, 1000}, 4u << 20},
        {"past_the_limit", {40000, 40000, 1000}, 50000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteRecords(std::string("orvu_ceos_whole_") + c.name, c.lengths);
        ceos::RecordFile file;
        ceos::Problem problem;
        ASSERT_TRUE(file.OpenWhole(ceostest::Wide(path), u"F", c.limit, &problem));
        uint64_t offset = 0, total = 0;
        for (uint32_t length : c.lengths) total += length;
        EXPECT_EQ(file.Size(), total);
        for (size_t k = 0; k < c.lengths.size(); ++k) {
            ceos::Record record;
            ASSERT_TRUE(file.ReadRecord(offset, uint32_t(k + 1), {"r", 192, 12, 1u << 20, 0}, &record,
                                        &problem));
            ASSERT_EQ(record.bytes.size(), c.lengths[k]);
            EXPECT_EQ(record.bytes.back(), uint8_t('a' + k % 26));
            EXPECT_EQ(record.bytes[12], uint8_t('a' + k % 26));
            offset += c.lengths[k];
        }
        EXPECT_EQ(ceostest::Narrow(problem.Text()), "");
        std::remove(path.c_str());
    }
}

// What the size query would have refused is still refused, with the
// reason Open gives.
TEST(CeosRecordFile, OpenWholeRefusesWhatOpenRefuses) {
    const std::string empty = WriteRecords("orvu_ceos_whole_empty", {});
    const std::string dir = ::testing::TempDir() + "orvu_ceos_whole_dir_" + std::to_string(getpid());
    std::filesystem::create_directory(dir);
    const struct { std::string path; const char* reason; } cases[] = {
        {empty, "F: file is empty"},
        {dir, "F: not a regular file"},
        {dir + "/absent", "F: file is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ceos::RecordFile file;
        ceos::Problem problem;
        EXPECT_FALSE(file.OpenWhole(ceostest::Wide(c.path), u"F", 4u << 20, &problem));
        EXPECT_EQ(ceostest::Narrow(problem.Text()), c.reason);
    }
    std::remove(empty.c_str());
    std::filesystem::remove(dir);
}

// One read of the leading bytes serves the records within them; a record
// that runs past them takes only its remainder from the file.
TEST(CeosRecordFile, LeadingBytesServeTheRecordsWithinThem) {
    const std::string path = WriteRecords("orvu_ceos_leading", {720, 5000});
    ceos::RecordFile file;
    ceos::Problem problem;
    ASSERT_TRUE(file.Open(ceostest::Wide(path), u"F", &problem));
    file.ReadLeading(754);
    ceos::Record first, second;
    ASSERT_TRUE(file.ReadRecord(0, 1, {"d", 192, 12, 1000, 0}, &first, &problem));
    ASSERT_TRUE(file.ReadRecord(720, 2, {"l", 192, 12, 10000, 100}, &second, &problem));
    EXPECT_EQ(first.bytes.size(), 720u);
    EXPECT_EQ(first.bytes[719], uint8_t('a'));
    ASSERT_EQ(second.bytes.size(), 100u);
    EXPECT_EQ(second.length, 5000u);
    EXPECT_EQ(second.bytes[33], uint8_t('b'));  // within the leading bytes
    EXPECT_EQ(second.bytes[99], uint8_t('b'));  // past them, from the file
    EXPECT_EQ(ceostest::Narrow(problem.Text()), "");
    std::remove(path.c_str());
}
