// The instance query follows currentInstance, and never reads outside the
// title table whatever the variable holds.
#include <gtest/gtest.h>

#include <string>

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "plugin/sensor_titles.h"

namespace {

std::u16string QueryWith(int32_t instance) {
    const int32_t saved = currentInstance;
    currentInstance = instance;
    char16_t* title = nullptr;
    orvuQueryDLLInstance(&title);
    currentInstance = saved;
    std::u16string copy = title != nullptr ? title : u"<null>";
    HostFree(title);
    return copy;
}

TEST(CurrentInstance, QueryFollowsTheInstance) {
    EXPECT_EQ(currentInstance, 0);
    EXPECT_EQ(QueryWith(0), u"ALOS AVNIR");
    EXPECT_EQ(QueryWith(1), u"ALOS PRISM");
    EXPECT_EQ(QueryWith(2), u"ALOS AVNIR");
    EXPECT_EQ(QueryWith(-1), u"ALOS AVNIR");
    EXPECT_EQ(QueryWith(INT32_MAX), u"ALOS AVNIR");
}

TEST(CurrentInstance, TitleTable) {
    ASSERT_EQ(SensorTitles.count, 2u);
    EXPECT_EQ(std::u16string(SensorTitles.titles[0]), u"ALOS AVNIR");
    EXPECT_EQ(std::u16string(SensorTitles.titles[1]), u"ALOS PRISM");
}

}  // namespace
