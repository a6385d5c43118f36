#include <gtest/gtest.h>

#include "ui/ui_host.h"
#include "viewer/sensor_info.h"
#include "viewer/viewer_support.h"

namespace {

class ViewerForm : public ::testing::Test {
protected:
    void SetUp() override { UiHostStart(UiHostMode::Print); }
    void TearDown() override {
        ErrorDispose(&error_);
        UiHostReset();
    }
    HostError* error_ = nullptr;
};

TEST_F(ViewerForm, BuildFindsEveryPartAndLeavesBothTablesEmpty) {
    SensorInfo* info = SensorInfoCreate(1, u"/a/b/VOL-X", &error_);
    ASSERT_NE(info, nullptr) << Chain(error_);
    EXPECT_EQ(error_, nullptr);
    EXPECT_EQ(Narrow(info->title), "ALOS PRISM");
    EXPECT_EQ(info->instanceIndex, 1);
    EXPECT_EQ(info->shown, 0);
    EXPECT_EQ(UiHostFrameContext(info->frame), info);
    // Every handle between frame and shown is filled.
    UiPart* const* first = &info->frame;
    UiPart* const* last = &info->attitudeTable;
    for (UiPart* const* p = first; p <= last; ++p) EXPECT_TRUE(UiHostIsLive(*p)) << (p - first);
    EXPECT_EQ(UiHostFindInFrame(info->frame, "scenegroup:sunAzimuth"), info->sunAzimuth);
    EXPECT_EQ(UiHostFindInFrame(info->frame, "attitudegroup:attitudenodes"), info->attitudeTable);

    struct TableCase {
        UiPart* part;
        const char* rowTitle;
        const char* infoText;
        int columns;
        const char* titles[7];
        UiCellCallback getter;
    };
    const TableCase tables[] = {
        {info->ephemerisTable, "Ephemeris", "Satillite ephemeris vectors", 6,
         {"X", "Y", "Z", "Vx", "Vy", "Vz"}, &GetEphemerisCellValue},
        {info->attitudeTable, "Attitude", "Satillite attitude vectors", 7,
         {"q1", "q2", "q3", "q4", "x", "y", "z"}, &GetAttitudeCellValue},
    };
    for (const TableCase& t : tables) {
        UiHostTableParams p;
        ASSERT_TRUE(UiHostTableParameters(t.part, &p));
        EXPECT_EQ(p.rowTitle, t.rowTitle);
        EXPECT_EQ(p.rowCount, 25);
        EXPECT_EQ(p.columnCount, t.columns);
        EXPECT_EQ(p.font, "fixed");
        EXPECT_EQ(p.info, t.infoText);
        EXPECT_EQ(p.verticalScrollbar, 1);
        EXPECT_EQ(p.horizontalScrollbar, 1);
        for (int c = 0; c < t.columns; ++c) {
            UiHostColumnParams col;
            ASSERT_TRUE(UiHostColumnParameters(t.part, c, &col));
            EXPECT_EQ(col.title, t.titles[c]);
            EXPECT_EQ(col.width, 9);
            EXPECT_EQ(col.type, "double");
            EXPECT_EQ(col.format, c == 6 ? "#,##0.00000" : "#,##0.0000");
            EXPECT_EQ(col.editFlag, 0);
            EXPECT_EQ(col.getCell, t.getter);
            EXPECT_EQ(col.putCell, &IgnoreCellValue);
            EXPECT_EQ(col.cellInfo, nullptr);
            for (int row = 0; row < 25; ++row) {
                double v = 5.0;
                EXPECT_EQ(UiHostReadCell(t.part, row, c, &v), 0);
                EXPECT_EQ(v, 5.0);
                EXPECT_EQ(UiHostCellText(t.part, row, c), "");
            }
        }
    }
    EXPECT_TRUE(UiHostFireClose(info->frame));  // releases the record
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
}

TEST_F(ViewerForm, WithoutARootTheRecordHasNoForm) {
    UiHostStart(UiHostMode::None);
    SensorInfo* info = SensorInfoCreate(0, u"/x/VOL-Y", &error_);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Narrow(info->title), "ALOS AVNIR");
    EXPECT_EQ(info->frame, nullptr);
    EXPECT_EQ(info->attitudeTable, nullptr);
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
    SensorInfoRelease(info);
}

TEST_F(ViewerForm, AnIndexOutsideTheTitleTableIsRefused) {
    for (int32_t index : {2, -1}) {
        EXPECT_EQ(SensorInfoCreate(index, u"/x/VOL-Y", &error_), nullptr);
        EXPECT_EQ(Chain(error_), "SensorInfoCreate 1100: Unknown sensor instance");
        ErrorDispose(&error_);
    }
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
}

}  // namespace
