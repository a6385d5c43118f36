// orvuIsFileValid: the name tests, the sibling test, and the comparison of
// the volume's image-file count with the IMG-* files beside the path.
#include <gtest/gtest.h>

#include <functional>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"
#include "orvu/orvu.h"
#include "recognition/dataset_dir.h"

namespace {

const std::string kScene = "ALPSMN012345670-O1B1___N";

void Siblings(const DatasetDir& d, const std::string& scene) {
    d.WriteEmpty("LED-" + scene);
    d.WriteEmpty("TRL-" + scene);
    d.WriteEmpty("SUP-" + scene);
}

void Images(const DatasetDir& d, const std::string& scene, int count) {
    for (int i = 1; i <= count; ++i) d.WriteEmpty("IMG-0" + std::to_string(i) + "-" + scene);
}

struct ValidCase {
    const char* name;
    std::function<void(const DatasetDir&)> setup;
    std::string file;  // handed to orvuIsFileValid
    int32_t expected;
    bool missingImagesReport;
};

// Cases print by name; their padding bytes are not values.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

const ValidCase kCases[] = {
    {"complete PRISM set",
     [](const DatasetDir& d) { d.WriteVolume("VOL-" + kScene, 3); Siblings(d, kScene); Images(d, kScene, 3); },
     "VOL-" + kScene, 1, false},
    {"volume announces more images than present",
     [](const DatasetDir& d) { d.WriteVolume("VOL-" + kScene, 3); Siblings(d, kScene); Images(d, kScene, 2); },
     "VOL-" + kScene, 0, false},
    {"AVNIR token",
     [](const DatasetDir& d) {
         d.WriteVolume("VOL-ALAV2A012345670-O1B1___U", 4);
         Siblings(d, "ALAV2A012345670-O1B1___U");
         Images(d, "ALAV2A012345670-O1B1___U", 4);
     },
     "VOL-ALAV2A012345670-O1B1___U", 1, false},
    // Passing the name tests is seen by reaching the image listing, whose
    // report a refused name never gives.
    {"lower-case prefix and token pass the name tests",
     [](const DatasetDir& d) {
         d.WriteVolume("vol-alpsmn012345670-o1b1___n", 2);
         Siblings(d, "alpsmn012345670-o1b1___n");
     },
     "vol-alpsmn012345670-o1b1___n", 0, true},
    {"lower-case image names are listed",
     [](const DatasetDir& d) {
         d.WriteVolume("VOL-" + kScene, 2);
         d.WriteEmpty("img-01-" + kScene);
         d.WriteEmpty("img-02-" + kScene);
     },
     "VOL-" + kScene, 1, false},
    {"image stem is never a volume",
     [](const DatasetDir& d) { d.WriteVolume("VOL-" + kScene, 3); Siblings(d, kScene); Images(d, kScene, 3); },
     "IMG-01-" + kScene, 0, false},
    {"leader stem is never a volume",
     [](const DatasetDir& d) { d.WriteVolume("VOL-" + kScene, 3); Siblings(d, kScene); Images(d, kScene, 3); },
     "LED-" + kScene, 0, false},
    {"volume stem without ALPSM or ALAV",
     [](const DatasetDir& d) { d.WriteVolume("VOL-XYZ0123", 1); Siblings(d, "XYZ0123"); Images(d, "XYZ0123", 1); },
     "VOL-XYZ0123", 0, false},
    {"no sibling at all, not even the volume",
     [](const DatasetDir& d) { Images(d, kScene, 1); },
     "VOL-" + kScene, 0, false},
    {"only the volume present reaches the reader",
     [](const DatasetDir& d) { d.WriteVolume("VOL-" + kScene, 2); Images(d, kScene, 2); },
     "VOL-" + kScene, 1, false},
    {"aux and rrd files are not images",
     [](const DatasetDir& d) {
         d.WriteVolume("VOL-" + kScene, 3); Siblings(d, kScene); Images(d, kScene, 3);
         d.WriteEmpty("IMG-01-" + kScene + ".aux");
         d.WriteEmpty("IMG-01-" + kScene + ".RRD");
     },
     "VOL-" + kScene, 1, false},
    {"aux and rrd files do not make up a missing image",
     [](const DatasetDir& d) {
         d.WriteVolume("VOL-" + kScene, 4); Siblings(d, kScene); Images(d, kScene, 3);
         d.WriteEmpty("IMG-01-" + kScene + ".aux");
     },
     "VOL-" + kScene, 0, false},
    {"no IMG-* file at all",
     [](const DatasetDir& d) { d.WriteVolume("VOL-" + kScene, 3); Siblings(d, kScene); },
     "VOL-" + kScene, 0, true},
    {"only aux and rrd against a count of 0",
     [](const DatasetDir& d) {
         d.WriteVolume("VOL-" + kScene, 0); Siblings(d, kScene);
         d.WriteEmpty("IMG-01-" + kScene + ".aux");
         d.WriteEmpty("IMG-01-" + kScene + ".rrd");
     },
     "VOL-" + kScene, 1, false},
};

class IsFileValidCase : public ::testing::TestWithParam<ValidCase> {};

TEST_P(IsFileValidCase, AnswersAndReports) {
    const ValidCase& c = GetParam();
    DatasetDir dir;
    c.setup(dir);
    int32_t flag = -7;
    testing::internal::CaptureStderr();
    const int32_t answer = orvuIsFileValid(dir.Wide(c.file).c_str(), nullptr, &flag);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(flag, c.expected);
    if (c.missingImagesReport) {
        EXPECT_NE(shown.find("No images in specified path!"), std::string::npos) << shown;
        EXPECT_NE(shown.find("301"), std::string::npos) << shown;
    } else {
        EXPECT_EQ(shown, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Datasets, IsFileValidCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ValidCase>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p != 0; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// The directory argument moves the siblings and the volume, not the images.
TEST(IsFileValid, DirectoryArgumentLocatesVolumeButNotImages) {
    DatasetDir dir;
    const std::u16string elsewhere = dir.MakeSubdir("elsewhere");
    // A decoy volume next to the path would give a mismatch if it were read.
    dir.WriteVolume("VOL-" + kScene, 5);
    dir.WriteVolume("elsewhere/VOL-" + kScene, 2);
    Images(dir, kScene, 2);
    int32_t flag = 0;
    EXPECT_EQ(orvuIsFileValid(dir.Wide("VOL-" + kScene).c_str(), elsewhere.c_str(), &flag), 1);
    EXPECT_EQ(flag, 1);
}

TEST(IsFileValid, ImagesOnlyInDirectoryArgumentAreNotSeen) {
    DatasetDir dir;
    const std::u16string elsewhere = dir.MakeSubdir("elsewhere");
    dir.WriteVolume("elsewhere/VOL-" + kScene, 1);
    dir.WriteEmpty("elsewhere/IMG-01-" + kScene);
    int32_t flag = 0;
    testing::internal::CaptureStderr();
    // The given path need not exist: only its directory and stem are used.
    EXPECT_EQ(orvuIsFileValid(dir.Wide("VOL-" + kScene).c_str(), elsewhere.c_str(), &flag), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No images in specified path!"),
              std::string::npos);
}

TEST(IsFileValid, NullArguments) {
    int32_t flag = -7;
    EXPECT_EQ(orvuIsFileValid(nullptr, nullptr, &flag), 0);
    EXPECT_EQ(flag, 0);
    DatasetDir dir;
    dir.WriteVolume("VOL-" + kScene, 1);
    Images(dir, kScene, 1);
    EXPECT_EQ(orvuIsFileValid(dir.Wide("VOL-" + kScene).c_str(), nullptr, nullptr), 1);
}

// A stem far beyond the 256-character buffer is cut, never overrun.
TEST(IsFileValid, OverlongNameIsCutSafely) {
    DatasetDir dir;
    const std::u16string path = dir.WideDir() + u"VOL-ALPSM" + std::u16string(4000, u'x');
    int32_t flag = -7;
    EXPECT_EQ(orvuIsFileValid(path.c_str(), nullptr, &flag), 0);
    EXPECT_EQ(flag, 0);
}

// Each host-heap allocation failing in turn never crashes, leaks or turns
// a refusal into acceptance; with no failure the set is valid.
TEST(Recognition, SurvivesEachAllocationFailure) {
    DatasetDir dir;
    dir.WriteVolume("VOL-" + kScene, 3);
    Siblings(dir, kScene);
    Images(dir, kScene, 3);
    dir.WriteEmpty("IMG-01-" + kScene + ".aux");
    const std::u16string volume = dir.Wide("VOL-" + kScene);
    HostAllocFailAt(0);
    ASSERT_EQ(orvuIsFileValid(volume.c_str(), nullptr, nullptr), 1);
    const int64_t validAllocations = HostAllocCount();
    HostAllocFailAt(0);
    NameList* probe = orvuIdentifySupportFiles(volume.c_str(), nullptr, nullptr);
    const int64_t supportAllocations = HostAllocCount();
    ASSERT_NE(probe, nullptr);
    NameListFree(probe, nullptr);
    ASSERT_GT(validAllocations, 4);
    testing::internal::CaptureStderr();
    for (int64_t k = 1; k <= validAllocations; ++k) {
        HostAllocFailAt(k);
        int32_t flag = -7;
        const int32_t answer = orvuIsFileValid(volume.c_str(), nullptr, &flag);
        HostAllocFailAt(0);
        EXPECT_TRUE(answer == 0 || answer == 1) << k;
        EXPECT_EQ(flag, answer) << k;
    }
    for (int64_t k = 1; k <= supportAllocations; ++k) {
        HostAllocFailAt(k);
        int32_t flag = -7;
        NameList* list = orvuIdentifySupportFiles(volume.c_str(), nullptr, &flag);
        HostAllocFailAt(0);
        EXPECT_EQ(flag, list != nullptr ? 1 : 0) << k;
        if (list != nullptr) {
            EXPECT_EQ(list->count, 4) << k;
            NameListFree(list, nullptr);
        }
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace
