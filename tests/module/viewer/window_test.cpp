#include <gtest/gtest.h>

#include "metadata/metadata_records.h"
#include "orvu/orvu.h"
#include "plugin/sensor_titles.h"
#include "ui/ui_host.h"
#include "viewer/metadata_fixture.h"
#include "viewer/sensor_info.h"
#include "viewer/viewer_support.h"

namespace {

class ViewerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        UiHostStart(UiHostMode::Print);
        currentInstance = 1;
        meta_ = MakeMetaData();
    }
    void TearDown() override {
        ErrorDispose(&error_);
        if (meta_ != nullptr) ReleaseSensorMetaData(meta_);
        while (UiHostShownFrameCount() > 0) UiHostFireClose(UiHostShownFrame(0));
        UiHostReset();
        currentInstance = 0;
    }
    // Opens a window and returns its record.
    SensorInfo* Open() {
        EXPECT_EQ(orvuEditSensorMetaData(meta_, nullptr, &error_), 0);
        EXPECT_EQ(error_, nullptr) << Chain(error_);
        int n = UiHostShownFrameCount();
        return n > 0 ? static_cast<SensorInfo*>(UiHostFrameContext(UiHostShownFrame(n - 1))) : nullptr;
    }
    std::string Value(UiPart* frame, const char* path) {
        return UiHostValueText(UiHostFindInFrame(frame, path));
    }
    SensorMetaData* meta_ = nullptr;
    HostError* error_ = nullptr;
};

TEST_F(ViewerWindow, HeaderCarriesTheWholePathInTheTitleAndNamesInTheParts) {
    SensorInfo* info = Open();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->shown, 1);
    EXPECT_NE(info->metaData, meta_);
    EXPECT_EQ(UiHostFrameTitle(info->frame), "ALOS Metadata (" + Narrow(kSourcePath) + ")");
    EXPECT_EQ(Value(info->frame, "sourcefilename"), "VOL-ALPSMW012345678-O1B1___W");
    EXPECT_EQ(Value(info->frame, "supfilename"), "SUP-ALPSMW012345678-O1B1___W");
    EXPECT_EQ(Value(info->frame, "sensortypename"), "ALOS PRISM");
    EXPECT_EQ(Narrow(info->title), "ALOS PRISM");
}

TEST_F(ViewerWindow, GroupsShowTheirValuesDatesAndTimes) {
    SensorInfo* info = Open();
    ASSERT_NE(info, nullptr);
    struct Expect {
        const char* path;
        const char* text;
    };
    const Expect values[] = {
        {"supportgroup:observationMode", "OB1"},
        {"supportgroup:numRows", "16000"},
        {"supportgroup:numColumns", "14496"},
        {"supportgroup:bitsPerPixel", "8"},
        {"supportgroup:scanLineInterval", "0.0003700001"},
        {"supportgroup:firstLineUtcDate", "2006-7-15"},
        {"supportgroup:firstLineUtcTime", "1:2:3.500000"},
        {"supportgroup:imageDescriptor", ""},
        {"supportgroup:satID", ""},
        {"supportgroup:firstLineUtc", ""},
        {"propsheet", ""},
        {"scenegroup:sceneId", "ALPSMW012345678"},
        {"scenegroup:sunElevation", "63"},
        {"scenegroup:sunAzimuth", "-128"},
        {"scenegroup:sweepStartUtcDate", "2006-7-15"},
        {"scenegroup:sweepStartUtcTime", "1:2:3.500000"},
        {"scenegroup:sceneCenterUtcDate", "2006-7-15"},
        {"scenegroup:sceneCenterUtcTime", "1:2:60.000000"},
        {"scenegroup:sceneCenterLon", "139.75"},
        {"scenegroup:sceneCenterLat", "35.875"},
        {"scenegroup:ULLon", "139.5"},
        {"scenegroup:ULLat", "36.25"},
        {"scenegroup:URLon", "140.125"},
        {"scenegroup:URLat", "36.125"},
        {"scenegroup:LRLon", "140"},
        {"scenegroup:LRLat", "35.5"},
        {"scenegroup:LLLon", "139.375"},
        {"scenegroup:LLLat", "35.625"},
        {"ephemerisgroup:EphStartUtcDate", "2006-7-15"},
        {"ephemerisgroup:EphStartUtcTime", "0:58:0.000000"},
        {"ephemerisgroup:numPointEph", "3"},
        {"ephemerisgroup:timeIntervalEph", "60"},
        {"attitudegroup:AttStartUtcDate", "2006-7-15"},
        {"attitudegroup:AttStartUtcTime", "1:1:0.250000"},
        {"attitudegroup:numPointAtt", "4"},
        {"attitudegroup:timeIntervalAtt", "0.10000000149011612"},
    };
    for (const Expect& e : values) EXPECT_EQ(Value(info->frame, e.path), e.text) << e.path;
    double interval = 0;
    ASSERT_TRUE(UiHostNumber(info->timeIntervalAtt, &interval));
    EXPECT_EQ(Bits(interval), Bits(0.10000000149011612));
    double scan = 0;
    ASSERT_TRUE(UiHostNumber(info->scanLineInterval, &scan));
    EXPECT_EQ(Bits(scan), Bits(0.0003700001));
}

TEST_F(ViewerWindow, LoadingGivesEachTableItsRecordsRowsAndFormats) {
    SensorInfo* info = Open();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(UiHostRowCount(info->ephemerisTable), 3);
    EXPECT_EQ(UiHostRowCount(info->attitudeTable), 4);
    const char* twelve = "#,##0.000000000000";
    for (int c = 0; c < 6; ++c) {
        UiHostColumnParams col;
        ASSERT_TRUE(UiHostColumnParameters(info->ephemerisTable, c, &col));
        EXPECT_EQ(col.format, c < 3 ? "#,##0.0000" : twelve) << c;
        EXPECT_EQ(col.cellInfo, info->metaData->ephemeris->nodes);
        for (int r = 0; r < 3; ++r) {
            double v = 0;
            EXPECT_EQ(UiHostReadCell(info->ephemerisTable, r, c, &v), 1);
            EXPECT_EQ(Bits(v), Bits(EphemerisValue(r, c)));
        }
    }
    for (int c = 0; c < 7; ++c) {
        UiHostColumnParams col;
        ASSERT_TRUE(UiHostColumnParameters(info->attitudeTable, c, &col));
        EXPECT_EQ(col.format, twelve) << c;
        EXPECT_EQ(col.cellInfo, info->metaData->attitude->nodes);
    }
    EXPECT_EQ(UiHostCellText(info->ephemerisTable, 0, 0), "-4,123,456.0625");
    EXPECT_EQ(UiHostCellText(info->ephemerisTable, 2, 3), "-2,119.956062500000");
    EXPECT_EQ(UiHostCellText(info->attitudeTable, 3, 6), "0.845000000000");
}

TEST_F(ViewerWindow, TwoWindowsOnOneRecordAreIndependent) {
    SensorInfo* first = Open();
    SensorInfo* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->frame, second->frame);
    EXPECT_NE(first->metaData, second->metaData);
    EXPECT_NE(first->metaData->ephemeris->nodes, second->metaData->ephemeris->nodes);
    UiPart* secondTable = second->ephemerisTable;
    UiPart* secondFrame = second->frame;
    UiHostFireClose(first->frame);
    EXPECT_EQ(UiHostShownFrameCount(), 1);
    EXPECT_EQ(UiHostShownFrame(0), secondFrame);
    EXPECT_EQ(UiHostCellText(secondTable, 1, 1), "-4,122,454.8125");
    EXPECT_EQ(Value(secondFrame, "scenegroup:sceneId"), "ALPSMW012345678");
}

TEST_F(ViewerWindow, TheWindowOutlivesTheHostsRecord) {
    SensorInfo* info = Open();
    ASSERT_NE(info, nullptr);
    UiPart* frame = info->frame;
    ReleaseSensorMetaData(meta_);
    meta_ = nullptr;
    // Every value and every cell still reads from the window's own copy.
    std::string page = UiHostHtmlPage();
    EXPECT_NE(page.find("ALPSMW012345678"), std::string::npos);
    EXPECT_NE(page.find("-4,121,455.5625"), std::string::npos);  // ephemeris row 3, X
    EXPECT_NE(page.find("0.845000000000"), std::string::npos);   // attitude row 4, z
    EXPECT_EQ(Value(frame, "scenegroup:LLLat"), "35.625");
}

TEST_F(ViewerWindow, AnAbsentTimeRecordShowsAnEmptyText) {
    SensorInfo* info = Open();
    ASSERT_NE(info, nullptr);
    // A copy of a record from a failed extraction may lack its time records.
    SceneRecord* scene = info->metaData->scene;
    HostFree(scene->sceneCenterUtc);
    scene->sceneCenterUtc = nullptr;
    HostFree(info->metaData->attitude->startUtc);
    info->metaData->attitude->startUtc = nullptr;
    scene->sceneCenterLat = -1.5;
    LoadMetaDataIntoEditor(info, &error_);
    EXPECT_EQ(error_, nullptr);
    EXPECT_EQ(Value(info->frame, "scenegroup:sceneCenterUtcDate"), "");
    EXPECT_EQ(Value(info->frame, "scenegroup:sceneCenterUtcTime"), "");
    EXPECT_EQ(Value(info->frame, "attitudegroup:AttStartUtcDate"), "");
    EXPECT_EQ(Value(info->frame, "attitudegroup:AttStartUtcTime"), "");
    EXPECT_EQ(Value(info->frame, "scenegroup:sceneCenterLat"), "-1.5");  // values after it
    EXPECT_EQ(Value(info->frame, "attitudegroup:numPointAtt"), "4");
}

TEST_F(ViewerWindow, AMissingNodeListGivesRowsThatReadZero) {
    NodeList* nodes = meta_->attitude->nodes;
    for (int i = 0; i < nodes->count; ++i) HostFree(static_cast<AttitudeNode*>(nodes->nodes)[i].time);
    HostFree(nodes->nodes);
    HostFree(nodes);
    meta_->attitude->nodes = nullptr;
    SensorInfo* info = Open();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(UiHostRowCount(info->attitudeTable), 4);
    for (int r = 0; r < 4; ++r) {
        double v = 3.0;
        EXPECT_EQ(UiHostReadCell(info->attitudeTable, r, 0, &v), 0);
    }
}

TEST_F(ViewerWindow, ARowCountAboveTheListsEntriesNeverReadsPastIt) {
    meta_->ephemeris->count = 3;
    meta_->ephemeris->nodes->count = 2;  // a count the list does not hold
    SensorInfo* info = Open();
    ASSERT_NE(info, nullptr);
    double v = 1.0;
    EXPECT_EQ(UiHostReadCell(info->ephemerisTable, 2, 0, &v), 0);
    EXPECT_EQ(UiHostCellText(info->ephemerisTable, 2, 0), "");
    meta_->ephemeris->nodes->count = 3;  // so the host's record releases all of it
}

TEST_F(ViewerWindow, WithoutAUserInterfaceNothingStaysBehind) {
    UiHostStart(UiHostMode::None);
    EXPECT_EQ(orvuEditSensorMetaData(meta_, nullptr, &error_), 0);
    EXPECT_EQ(error_, nullptr);
    EXPECT_EQ(orvuEditSensorMetaData(meta_, nullptr, nullptr), 0);
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
    // The record would leak here without its release; the leak checker of
    // the sanitizer build and valgrind hold this test to it.
}

TEST_F(ViewerWindow, ClosingFromInsideTheToolkitsLoopIsSafe) {
    SensorInfo* first = Open();
    SensorInfo* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    UiPart* frames[] = {first->frame, second->frame};
    UiPart* table = second->attitudeTable;
    std::FILE* sink = std::tmpfile();
    // Prints each frame, then fires "closepropframe", which removes the
    // frame and releases its record while the toolkit walks its frames.
    UiHostPrint(sink);
    std::rewind(sink);
    char head[32] = {0};
    EXPECT_EQ(std::fread(head, 1, 16, sink), 16u);
    std::fclose(sink);
    EXPECT_EQ(std::string(head), "== ALOS Metadata");
    EXPECT_EQ(UiHostShownFrameCount(), 0);
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
    for (UiPart* frame : frames) {
        EXPECT_FALSE(UiHostIsLive(frame));
        EXPECT_FALSE(UiHostFireClose(frame));
    }
    EXPECT_EQ(UiHostRowCount(table), -1);
}

}  // namespace
