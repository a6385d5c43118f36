#include <gtest/gtest.h>

#include <string>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"
#include "orvu/orvu.h"
#include "plugin/module_loader.h"

namespace {

class Instances : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        const OrvuPlugin* module = SharedModule(&reason);
        ASSERT_NE(module, nullptr) << reason;
        titleListGet_ = module->instanceTitleListGet;
        query_ = module->queryDLLInstance;
        unicode_ = module->instanceSupportsUnicode;
        ASSERT_NE(titleListGet_, nullptr);
        ASSERT_NE(query_, nullptr);
        ASSERT_NE(unicode_, nullptr);
    }
    decltype(&orvuInstanceTitleListGet) titleListGet_ = nullptr;
    decltype(&orvuQueryDLLInstance) query_ = nullptr;
    decltype(&orvuInstanceSupportsUnicode) unicode_ = nullptr;
};

// Nothing in this program extracts a scene, so the instance stays the
// one the library starts with.
TEST_F(Instances, QueriesGiveDistinctCopiesOfTheInitialTitle) {
    char16_t* first = nullptr;
    char16_t* returned = query_(&first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(returned, first);
    EXPECT_EQ(std::u16string(first), u"ALOS AVNIR");
    char16_t* second = nullptr;
    query_(&second);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(std::u16string(second), u"ALOS AVNIR");
    HostFree(first);
    HostFree(second);

    char16_t* unheld = query_(nullptr);  // no place given: still handed out
    EXPECT_EQ(std::u16string(unheld), u"ALOS AVNIR");
    HostFree(unheld);
}

TEST_F(Instances, TitleListHasBothTitlesInOrder) {
    uint32_t count = 99;
    char16_t** titles = nullptr;
    EXPECT_EQ(titleListGet_(&count, &titles), 0);
    ASSERT_EQ(count, 2u);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(std::u16string(titles[0]), u"ALOS AVNIR");
    EXPECT_EQ(std::u16string(titles[1]), u"ALOS PRISM");
    char16_t** again = nullptr;
    titleListGet_(&count, &again);
    EXPECT_NE(again, titles);
    EXPECT_NE(again[0], titles[0]);
    for (char16_t** list : {titles, again}) {
        for (uint32_t i = 0; i < count; ++i) HostFree(list[i]);
        HostFree(list);
    }
}

// The array, then one copy per title: whichever of the three fails, the
// host gets no list rather than one with a null entry (the sanitizer and
// valgrind legs see that the copies made before the failure are freed).
TEST_F(Instances, AFailedCopyHandsOutNoListAtAll) {
    for (int64_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        uint32_t count = 0;
        char16_t** titles = reinterpret_cast<char16_t**>(&count);  // must be overwritten
        HostAllocFailAt(k);
        const int32_t result = titleListGet_(&count, &titles);
        const int64_t allocations = HostAllocCount();
        HostAllocFailAt(0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(allocations, k);  // nothing more is tried after the failure
        EXPECT_EQ(count, 2u);
        EXPECT_EQ(titles, nullptr);
    }
    HostAllocFailAt(4);  // past the last allocation: the whole list
    uint32_t count = 0;
    char16_t** titles = nullptr;
    titleListGet_(&count, &titles);
    HostAllocFailAt(0);
    ASSERT_NE(titles, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        ASSERT_NE(titles[i], nullptr);
        HostFree(titles[i]);
    }
    HostFree(titles);
}

TEST_F(Instances, NullOutParametersAreTolerated) {
    uint32_t count = 0;
    EXPECT_EQ(titleListGet_(&count, nullptr), 0);
    EXPECT_EQ(count, 2u);
    char16_t** titles = nullptr;
    EXPECT_EQ(titleListGet_(nullptr, &titles), 0);
    ASSERT_NE(titles, nullptr);
    HostFree(titles[0]);
    HostFree(titles[1]);
    HostFree(titles);
    EXPECT_EQ(titleListGet_(nullptr, nullptr), 0);
}

TEST_F(Instances, WorksInWideText) { EXPECT_EQ(unicode_(), 1); }

}  // namespace
