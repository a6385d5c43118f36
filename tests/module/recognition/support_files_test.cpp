// orvuIdentifySupportFiles: the four siblings of an image or volume file.
#include <gtest/gtest.h>

#include <vector>

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "recognition/dataset_dir.h"

namespace {

const std::string kScene = "ALPSMN012345670-O1B1___N";

void FullSet(const DatasetDir& d, const std::string& scene) {
    d.WriteVolume("VOL-" + scene, 1);
    d.WriteEmpty("LED-" + scene);
    d.WriteEmpty("TRL-" + scene);
    d.WriteEmpty("SUP-" + scene);
    d.WriteEmpty("IMG-01-" + scene);
}

// The list's texts, released with the list.
std::vector<std::u16string> Take(NameList* list) {
    std::vector<std::u16string> names;
    if (list == nullptr) return names;
    for (int32_t i = 0; i < list->count; ++i) names.emplace_back(list->names[i]);
    HostError* error = nullptr;
    NameListFree(list, &error);
    EXPECT_EQ(error, nullptr);
    return names;
}

std::vector<std::u16string> Expected(const std::u16string& dir, const std::string& scene) {
    const std::u16string wide(scene.begin(), scene.end());
    return {dir + u"VOL-" + wide, dir + u"LED-" + wide, dir + u"TRL-" + wide, dir + u"SUP-" + wide};
}

TEST(IdentifySupportFiles, VolumeAndImageGiveTheSameFourInOrder) {
    DatasetDir dir;
    FullSet(dir, kScene);
    for (const std::string& file : {"VOL-" + kScene, "IMG-01-" + kScene, "IMG-0X-" + kScene}) {
        int32_t flag = -7;
        NameList* list = orvuIdentifySupportFiles(dir.Wide(file).c_str(), nullptr, &flag);
        ASSERT_NE(list, nullptr) << file;
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(Take(list), Expected(dir.WideDir(), kScene)) << file;
    }
}

TEST(IdentifySupportFiles, LowerCaseImageStemIsAccepted) {
    DatasetDir dir;
    FullSet(dir, "alpsmn012345670-o1b1___n");
    int32_t flag = 0;
    NameList* list =
        orvuIdentifySupportFiles(dir.Wide("img-01-alpsmn012345670-o1b1___n").c_str(), nullptr, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Take(list), Expected(dir.WideDir(), "alpsmn012345670-o1b1___n"));
}

// The formed names ("LED-" + scene) need not be the files' names: the list
// gives the names on disk, and a name that is on disk as formed stays as
// formed. A case-blind file system (Windows) finds the files under the
// formed names, and the list still gives them as they are on disk.
TEST(IdentifySupportFiles, NamesComeBackAsTheyAreOnDisk) {
    struct Case {
        const char* what;
        std::vector<std::string> onDisk;  // VOL, LED, TRL, SUP; IMG from the scene
        std::string asked;
    };
    const std::string lower = "alpsmn012345670-o1b1___n";
    const Case cases[] = {
        {"all lower case",
         {"vol-" + lower, "led-" + lower, "trl-" + lower, "sup-" + lower},
         "img-01-" + lower},
        {"volume as formed, the rest lower case",
         {"VOL-" + lower, "led-" + lower, "trl-" + lower, "sup-" + lower},
         "VOL-" + lower},
        {"mixed", {"Vol-" + lower, "LED-" + lower, "tRL-" + lower, "SUP-" + lower}, "vol-" + lower},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatasetDir dir;
        dir.WriteVolume(c.onDisk[0], 1);
        for (size_t i = 1; i < c.onDisk.size(); ++i) dir.WriteEmpty(c.onDisk[i]);
        dir.WriteEmpty("img-01-" + lower);
        int32_t flag = 0;
        std::vector<std::u16string> names =
            Take(orvuIdentifySupportFiles(dir.Wide(c.asked).c_str(), nullptr, &flag));
        EXPECT_EQ(flag, 1);
        std::vector<std::u16string> expected;
        for (const std::string& name : c.onDisk) expected.push_back(dir.Wide(name));
        EXPECT_EQ(names, expected);
    }
}

struct RefusedCase {
    const char* name;
    std::string file;
    bool onlyVolume;  // else the full set is written
};

// Cases print by name; their padding bytes are not values.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class IdentifyRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(IdentifyRefused, GivesNullAndFlagZero) {
    const RefusedCase& c = GetParam();
    DatasetDir dir;
    if (c.onlyVolume) {
        dir.WriteVolume("VOL-" + kScene, 1);
    } else {
        FullSet(dir, kScene);
        FullSet(dir, "XYZ0123456");
    }
    int32_t flag = -7;
    testing::internal::CaptureStderr();
    NameList* list = orvuIdentifySupportFiles(dir.Wide(c.file).c_str(), nullptr, &flag);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(flag, 0);
    Take(list);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IdentifyRefused,
    ::testing::Values(RefusedCase{"OnlyVolume", "VOL-" + kScene, true},
                      RefusedCase{"NoToken", "VOL-XYZ0123456", false},
                      RefusedCase{"NoTokenImage", "IMG-01-XYZ0123456", false},
                      RefusedCase{"LeaderStem", "LED-" + kScene, false},
                      RefusedCase{"SupplementStem", "SUP-" + kScene, false}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST(IdentifySupportFiles, DirectoryArgumentIsUsedUnchanged) {
    DatasetDir dir;
    const std::u16string elsewhere = dir.MakeSubdir("elsewhere");
    FullSet(dir, "ALAV2A000000000-O1B1___U");
    dir.WriteVolume("elsewhere/VOL-" + kScene, 1);
    dir.WriteEmpty("elsewhere/LED-" + kScene);
    dir.WriteEmpty("elsewhere/TRL-" + kScene);
    dir.WriteEmpty("elsewhere/SUP-" + kScene);
    int32_t flag = 0;
    NameList* list = orvuIdentifySupportFiles(dir.Wide("IMG-01-" + kScene).c_str(),
                                              elsewhere.c_str(), &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Take(list), Expected(elsewhere, kScene));
}

TEST(IdentifySupportFiles, NullArguments) {
    int32_t flag = -7;
    EXPECT_EQ(orvuIdentifySupportFiles(nullptr, nullptr, &flag), nullptr);
    EXPECT_EQ(flag, 0);
    DatasetDir dir;
    FullSet(dir, kScene);
    EXPECT_EQ(Take(orvuIdentifySupportFiles(dir.Wide("VOL-" + kScene).c_str(), nullptr, nullptr)).size(), 4u);
}

// A short image stem ("IMG" and the token, nothing after) gives an empty
// scene part rather than a read past the stem.
TEST(IdentifySupportFiles, ShortImageStem) {
    DatasetDir dir;
    dir.WriteEmpty("VOL-");
    dir.WriteEmpty("LED-");
    dir.WriteEmpty("TRL-");
    dir.WriteEmpty("SUP-");
    int32_t flag = 0;
    NameList* list = orvuIdentifySupportFiles(dir.Wide("IMGALAV").c_str(), nullptr, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Take(list), Expected(dir.WideDir(), ""));
}

}  // namespace
