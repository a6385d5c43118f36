#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"

namespace {

TEST(HostHeap, ZeroedAndNullOnOverflow) {
    auto* block = static_cast<unsigned char*>(HostAlloc(3, 50));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(block[i], 0);
    HostFree(block);
    EXPECT_EQ(HostAlloc(SIZE_MAX / 2 + 1, 2), nullptr);
    EXPECT_EQ(HostAlloc(2, SIZE_MAX / 2 + 1), nullptr);
    EXPECT_EQ(HostAlloc(SIZE_MAX, SIZE_MAX), nullptr);
    HostFree(nullptr);
}

// A batch allocates on several threads while a sweep may have armed the
// switch on its own: another thread neither trips it nor moves its count.
TEST(HostHeap, FailureSwitchAndCountBelongToTheArmingThread) {
    HostAllocFailAt(1);
    void* elsewhere = nullptr;
    int64_t elsewhereCount = -1;
    std::thread other([&] {
        elsewhere = HostAlloc(1, 8);
        elsewhereCount = HostAllocCount();
    });
    other.join();
    EXPECT_EQ(HostAllocCount(), 0);
    void* here = HostAlloc(1, 8);
    HostAllocFailAt(0);
    EXPECT_NE(elsewhere, nullptr);
    EXPECT_EQ(elsewhereCount, 1);
    EXPECT_EQ(here, nullptr);
    HostFree(elsewhere);
}

TEST(HostHeap, FailureSwitchCountsAndFailsTheChosenCall) {
    HostAllocFailAt(2);
    void* first = HostAlloc(1, 8);
    void* second = HostAlloc(1, 8);
    void* third = HostAlloc(1, 8);
    EXPECT_EQ(HostAllocCount(), 3);
    HostAllocFailAt(0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    HostFree(first);
    HostFree(third);
}

TEST(ErrorReports, ChainIsShownOutermostFirst) {
    char16_t message[] = u"file unreadable";
    HostError* innermost = ErrorNew(u"ReadAt", 3, 2, nullptr, u"two\nlines");
    HostError* inner = ErrorNew(u"OpenVolume", 12, 2, innermost, message);
    message[0] = u'F';  // the report holds its own copy
    HostError* outer = ErrorNew(u"IsFileValid", 301, 2, inner, u"No images in specified path!");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->cause, inner);
    EXPECT_EQ(outer->location, 301);
    testing::internal::CaptureStderr();
    ErrorShow(outer);
    ErrorShow(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "IsFileValid (301, severity 2): No images in specified path!\n"
              "OpenVolume (12, severity 2): file unreadable\n"
              "ReadAt (3, severity 2): two lines\n");
    ErrorDispose(&outer);
    EXPECT_EQ(outer, nullptr);
    ErrorDispose(&outer);
    ErrorDispose(nullptr);
}

TEST(ErrorReports, ExhaustionKeepsTheCause) {
    HostError* cause = ErrorNew(u"Inner", 1, 2, nullptr, u"m");
    for (int k = 1; k <= 3; ++k) {
        HostAllocFailAt(k);
        HostError* got = ErrorNew(u"Outer", 2, 2, cause, u"n");
        HostAllocFailAt(0);
        EXPECT_EQ(got, cause) << k;
    }
    ErrorDispose(&cause);
}

TEST(NameLists, AppendCopiesAndGrows) {
    HostError* e = nullptr;
    NameList* list = nullptr;
    char16_t name[] = u"name-00";
    for (int i = 0; i < 100; ++i) {
        name[5] = static_cast<char16_t>(u'0' + i / 10);
        name[6] = static_cast<char16_t>(u'0' + i % 10);
        list = NameListAppend(list, name, &e);
        ASSERT_NE(list, nullptr);
    }
    EXPECT_EQ(e, nullptr);
    ASSERT_EQ(list->count, 100);
    EXPECT_EQ(std::u16string(list->names[0]), u"name-00");
    EXPECT_EQ(std::u16string(list->names[99]), u"name-99");
    NameListFree(list, &e);
    NameListFree(nullptr, &e);
}

TEST(NameLists, FailureLeavesTheListAndAReport) {
    // Creating: holder, text, array are the three allocations.
    for (int k = 1; k <= 3; ++k) {
        HostError* e = nullptr;
        HostAllocFailAt(k);
        NameList* list = NameListAppend(nullptr, u"a", &e);
        HostAllocFailAt(0);
        EXPECT_EQ(list, nullptr) << k;
        ASSERT_NE(e, nullptr) << k;
        EXPECT_EQ(std::u16string(e->operation), u"NameListAppend");
        EXPECT_EQ(e->severity, 2);
        ErrorDispose(&e);
    }
    // Growing a full list: the text, then the larger array.
    HostError* e = nullptr;
    NameList* list = nullptr;
    for (int i = 0; i < 4; ++i) list = NameListAppend(list, u"x", &e);
    ASSERT_EQ(list->capacity, 4);
    for (int k = 1; k <= 2; ++k) {
        HostAllocFailAt(k);
        NameList* same = NameListAppend(list, u"y", &e);
        HostAllocFailAt(0);
        EXPECT_EQ(same, list);
        EXPECT_EQ(list->count, 4);
        ASSERT_NE(e, nullptr);
        ErrorDispose(&e);
    }
    NameListFree(list, nullptr);
}

}  // namespace
