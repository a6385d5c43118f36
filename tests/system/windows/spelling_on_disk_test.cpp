// PathAsOnDisk on a case-blind file system: the file is found whatever
// the letter case asked for, and the answer is the name as written on disk,
// with the folder part exactly as the caller spelt it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host_core.h"
#include "reliability/reliability_dataset.h"

namespace windows_test {
namespace {

namespace fs = std::filesystem;

TEST(WindowsSpelling, PathAsOnDiskGivesTheNameAsWrittenOnDisk) {
    struct Case {
        const char* what;
        std::vector<std::u16string> files, folders;
        std::u16string asked;
        const char16_t* expected;  // null: no such file
    };
    const Case cases[] = {
        {"as formed on disk", {u"LED-a"}, {}, u"LED-a", u"LED-a"},
        {"lower case on disk", {u"led-scene_f"}, {}, u"LED-SCENE_F", u"led-scene_f"},
        {"mixed case on disk", {u"Sup-Scene"}, {}, u"SUP-scene", u"Sup-Scene"},
        {"non-ASCII name, ASCII letters in another case", {u"Trl-\u00e9t\u00e9"}, {}, u"TRL-\u00e9t\u00e9",
         u"Trl-\u00e9t\u00e9"},
        {"a folder of that name is no file", {}, {u"trl-a"}, u"TRL-a", nullptr},
        {"nothing like it", {u"LED-a"}, {}, u"LED-ab", nullptr},
        {"a wildcard is no name", {u"LED-a"}, {}, u"LED-*", nullptr},
    };
    reliability::TempDir tmp;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = tmp.path() / std::to_string(round++);
        fs::create_directory(dir);
        for (const std::u16string& f : c.files) std::ofstream(dir / f) << "x";
        for (const std::u16string& f : c.folders) fs::create_directory(dir / f);
        // Both separators: the folder part comes back as asked.
        for (const char16_t* separator : {u"\\", u"/"}) {
            const std::u16string folder = dir.u16string() + separator;
            HostError* e = nullptr;
            char16_t* spelled = PathAsOnDisk((folder + c.asked).c_str(), &e);
            EXPECT_EQ(e, nullptr);
            if (c.expected == nullptr) {
                EXPECT_EQ(spelled, nullptr);
            } else {
                ASSERT_NE(spelled, nullptr);
                EXPECT_EQ(fs::path(spelled).u8string(), fs::path(folder + c.expected).u8string());
            }
            HostFree(spelled);
        }
    }
}

}  // namespace
}  // namespace windows_test
