// orvuExtractGenericParams as a host sees it: resolved from the built
// module by name, records exchanged across the library boundary.
#include <gtest/gtest.h>

#include "host/orbit_math.h"
#include "metadata_fixture.h"
#include "orvu/orvu.h"
#include "plugin/module_loader.h"

namespace {

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ModulePath().empty()) << "ORVU_BIN_DIR is not set";
        ASSERT_TRUE(module_.loaded()) << module_.reason();
        extract_ = module_.exports().extractGenericParams;
        ASSERT_NE(extract_, nullptr);
    }
    ScopedModule module_;
    decltype(&orvuExtractGenericParams) extract_ = nullptr;
};

TEST_F(ExportTest, NewThenRefreshedRecord) {
    MetadataFixture f;
    const int64_t start = Millis(2006, 7, 15, 10, 20, 30750);
    f.SetSweepStart(start);
    f.SetAttitude(200, start - 850, 100);
    f.SetEphemeris(11, start - 5 * 60000 - 30750, 60000);
    int32_t hostInt = 3;
    void* hostPointer = &hostInt;
    HostError* error = nullptr;
    GenericPushbroomParams* p = extract_(f.metadata, nullptr, nullptr, &hostInt, &hostPointer, &error);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(hostInt, 0);
    EXPECT_EQ(hostPointer, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(p->dateTextSize, 10);
    EXPECT_EQ(p->sampleCount, 63);
    EXPECT_EQ(extract_(f.metadata, p, nullptr, &hostInt, &hostPointer, &error), p);
    EXPECT_EQ(p->sampleCount, 63);
    ReleaseGenericParams(p);
}

}  // namespace
