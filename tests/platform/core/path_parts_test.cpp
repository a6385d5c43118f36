#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_core.h"

namespace {

using PathOp = void (*)(const char16_t*, char16_t*, int32_t);

std::u16string PartOf(PathOp op, const char16_t* path, int32_t capacity = 256) {
    std::vector<char16_t> buffer(static_cast<size_t>(capacity) + 1, u'#');
    op(path, buffer.data(), capacity);
    return std::u16string(buffer.data());
}

struct PartsCase {
    const char16_t* path;
    const char16_t* directory;
    const char16_t* fileName;
    const char16_t* stem;
    const char16_t* extension;
};

TEST(PathParts, SplitsPaths) {
    const PartsCase cases[] = {
        {u"/data/s1/VOL-ALPSM01-O1B1__A", u"/data/s1/", u"VOL-ALPSM01-O1B1__A",
         u"VOL-ALPSM01-O1B1__A", u""},
        {u"/data/IMG-X.1B1", u"/data/", u"IMG-X.1B1", u"IMG-X", u"1B1"},
        {u"archive.tar.gz", u"", u"archive.tar.gz", u"archive.tar", u"gz"},
        {u"/a.b/c", u"/a.b/", u"c", u"c", u""},
        {u"/home/u/.profile", u"/home/u/", u".profile", u".profile", u""},
        {u"/home/u/.cfg.bak", u"/home/u/", u".cfg.bak", u".cfg", u"bak"},
        {u"name.", u"", u"name.", u"name", u""},
        {u"/", u"/", u"", u"", u""},
        {u"dir/", u"dir/", u"", u"", u""},
        {u"", u"", u"", u"", u""},
#ifdef _WIN32
        {u"C:\\d\\e/f.txt", u"C:\\d\\e/", u"f.txt", u"f", u"txt"},
#else
        {u"C:\\d\\f.txt", u"", u"C:\\d\\f.txt", u"C:\\d\\f", u"txt"},
#endif
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(PartOf(PathDirectory, c.path), c.directory);
        EXPECT_EQ(PartOf(PathFileName, c.path), c.fileName);
        EXPECT_EQ(PartOf(PathStem, c.path), c.stem);
        EXPECT_EQ(PartOf(PathExtension, c.path), c.extension);
    }
}

TEST(PathParts, CutsAtCapacityAndNeverWritesPast) {
    const PathOp ops[] = {PathDirectory, PathFileName, PathStem, PathExtension};
    const char16_t* path = u"/abcdef/ghijkl.mnopqr";
    const std::u16string whole[] = {u"/abcdef/", u"ghijkl.mnopqr", u"ghijkl", u"mnopqr"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        int32_t n = static_cast<int32_t>(whole[k].size());
        EXPECT_EQ(PartOf(ops[k], path, n + 1), whole[k]);             // just fits
        EXPECT_EQ(PartOf(ops[k], path, n), whole[k].substr(0, n - 1));  // one short
        EXPECT_EQ(PartOf(ops[k], path, 4), whole[k].substr(0, 3));
        EXPECT_EQ(PartOf(ops[k], path, 1), u"");

        char16_t guard[4] = {u'#', u'#', u'#', u'#'};
        ops[k](path, guard + 1, 2);
        EXPECT_EQ(guard[0], u'#');
        EXPECT_EQ(guard[1], whole[k][0]);
        EXPECT_EQ(guard[2], 0);
        EXPECT_EQ(guard[3], u'#');

        ops[k](path, guard, 0);
        ops[k](path, guard, -5);
        EXPECT_EQ(guard[0], u'#');
        ops[k](path, nullptr, 10);
        ops[k](nullptr, guard, 4);
        EXPECT_EQ(guard[0], 0);
    }
}

TEST(PathParts, LongPathIntoModuleCapacities) {
    std::u16string path = u"/" + std::u16string(400, u'd') + u"/" + std::u16string(300, u'f') + u".ext";
    EXPECT_EQ(PartOf(PathDirectory, path.c_str(), 255).size(), 254u);
    EXPECT_EQ(PartOf(PathStem, path.c_str(), 256), std::u16string(255, u'f'));
    EXPECT_EQ(PartOf(PathFileName, path.c_str(), 128), std::u16string(127, u'f'));
    EXPECT_EQ(PartOf(PathExtension, path.c_str(), 255), u"ext");
}

}  // namespace
