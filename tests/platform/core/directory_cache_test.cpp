// The kept directory listing: reused only while the directory is unchanged
// and was at rest when read, and the case-ignoring name lookup on it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/directory_cache.h"
#include "core/directory_cache_testing.h"
#include "core/native_file.h"

namespace fs = std::filesystem;

namespace {

class DirectoryCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "orvu-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        ASSERT_TRUE(Utf8ToWide(dir_.string() + "/", &wideDir_));
        SetListingSettleTimeForTesting(0);
    }
    void TearDown() override {
        SetListingSettleTimeForTesting(-1);
        fs::remove_all(dir_);
    }
    void Write(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
    // A modification time of its own, so that the change shows whatever
    // the file system's timestamp step.
    void MarkChanged(int64_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, dir_.c_str(), times, 0), 0);
    }
    static bool Lists(const DirectoryListing& l, const std::u16string& name) {
        return std::any_of(l.entries.begin(), l.entries.end(),
                           [&](const DirectoryEntry& e) { return e.name == name; });
    }
    fs::path dir_;
    std::u16string wideDir_;
};

TEST_F(DirectoryCacheTest, AnUnchangedDirectoryGivesTheKeptListing) {
    Write("VOL-A");
    auto first = ListDirectory(wideDir_);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(HoldsListing(wideDir_));
    EXPECT_EQ(ListDirectory(wideDir_), first);  // the very same listing
    EXPECT_FALSE(HoldsListing(wideDir_.substr(0, wideDir_.size() - 1) + u"x/"));
}

TEST_F(DirectoryCacheTest, AChangedDirectoryIsReadAgain) {
    Write("VOL-A");
    MarkChanged(1000000);
    auto first = ListDirectory(wideDir_);
    ASSERT_NE(first, nullptr);
    Write("IMG-01-A");
    MarkChanged(2000000);
    auto second = ListDirectory(wideDir_);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(Lists(*second, u"IMG-01-A"));
    EXPECT_FALSE(Lists(*first, u"IMG-01-A"));
}

TEST_F(DirectoryCacheTest, ADirectoryJustChangedIsNeverKept) {
    SetListingSettleTimeForTesting(-1);  // the default: a few seconds at rest
    Write("VOL-A");
    auto listing = ListDirectory(wideDir_);
    ASSERT_NE(listing, nullptr);
    EXPECT_TRUE(Lists(*listing, u"VOL-A"));
    EXPECT_FALSE(HoldsListing(wideDir_));
    EXPECT_NE(ListDirectory(wideDir_), listing);  // read afresh
}

TEST_F(DirectoryCacheTest, EntryTypesComeFromTheListing) {
    Write("file");
    fs::create_directory(dir_ / "sub");
    fs::create_symlink(dir_ / "file", dir_ / "link");
    auto listing = ListDirectory(wideDir_);
    ASSERT_NE(listing, nullptr);
    for (const DirectoryEntry& e : listing->entries) {
        SCOPED_TRACE(std::string(e.name.begin(), e.name.end()));
        const NativeEntry want = e.name == u"sub" ? NativeEntry::Directory : NativeEntry::RegularFile;
        EXPECT_EQ(EntryKind(wideDir_, e), want);  // a link counts as its target
        if (e.name == u"link") {
            EXPECT_FALSE(e.kindKnown);
        }
    }
    EXPECT_EQ(listing->entries.size(), 3u);
}

TEST_F(DirectoryCacheTest, NamesAreFoundExactFirstThenIgnoringCase) {
    Write("vol-a");
    Write("VOL-a");
    Write("led-a");
    Write("sup-B");
    Write("SUP-b");
    auto listing = ListDirectory(wideDir_);
    ASSERT_NE(listing, nullptr);
    const struct { const char16_t* asked; const char16_t* found; } cases[] = {
        {u"VOL-a", u"VOL-a"}, {u"vol-a", u"vol-a"}, {u"LED-A", u"led-a"},
        {u"Sup-b", u"SUP-b"},  // of two spellings the first in code-unit order
        {u"TRL-a", nullptr}, {u"led-", nullptr}, {u"led-ab", nullptr}};
    for (const auto& c : cases) {
        const DirectoryEntry* e = FindEntryIgnoringCase(*listing, c.asked);
        if (c.found == nullptr) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->name, c.found);
        }
    }
}

// Workers of a batch list folders of their own side by side; one thread's
// scan must not take the place of another's kept listing.
TEST_F(DirectoryCacheTest, EachThreadKeepsItsOwnListing) {
    Write("VOL-A");
    fs::create_directory(dir_ / "other");
    const std::u16string other = wideDir_ + u"other/";
    auto mine = ListDirectory(wideDir_);
    ASSERT_NE(mine, nullptr);
    bool workerHeldItsOwn = false, workerSawMine = true;
    std::thread worker([&] {
        workerSawMine = HoldsListing(wideDir_);
        workerHeldItsOwn = ListDirectory(other) != nullptr && HoldsListing(other);
    });
    worker.join();
    EXPECT_FALSE(workerSawMine);
    EXPECT_TRUE(workerHeldItsOwn);
    EXPECT_TRUE(HoldsListing(wideDir_));
    EXPECT_FALSE(HoldsListing(other));
    EXPECT_EQ(ListDirectory(wideDir_), mine);
}

TEST_F(DirectoryCacheTest, AMissingDirectoryGivesNoListing) {
    EXPECT_EQ(ListDirectory(wideDir_ + u"absent/"), nullptr);
    ASSERT_NE(ListDirectory(wideDir_), nullptr);
    ASSERT_TRUE(HoldsListing(wideDir_));
    fs::remove_all(dir_);
    EXPECT_EQ(ListDirectory(wideDir_), nullptr);  // the kept one no longer holds
}

}  // namespace
