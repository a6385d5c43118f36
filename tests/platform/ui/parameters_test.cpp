#include <gtest/gtest.h>

#include <vector>

#include "host/host_ui.h"
#include "ui/script_fixture.h"
#include "ui/ui_host.h"

namespace {

struct Seen {
    std::vector<int32_t> rows;
    std::vector<void*> infos;
};
Seen g_seen;

int32_t Cell(void* info, int32_t row, uint32_t column, double* value) {
    g_seen.rows.push_back(row);
    g_seen.infos.push_back(info);
    if (info == nullptr) return 0;
    *value = 1000.0 * row + column + 0.5;
    return 1;
}

int32_t Put(void*, int32_t, uint32_t, double*) { return 1; }

const UiCommand kNone[] = {{nullptr, nullptr}};

class UiParameters : public ::testing::Test {
protected:
    void SetUp() override {
        UiHostStart(UiHostMode::Print);
        WriteScriptBesideProgram("ui_sample.tgs", kSampleScript);
        WriteScriptBesideProgram("ui_plain.tgs",
                                 "frame main { text name number value group g { table cells } }");
        script_ = UiParseScript(nullptr, u"ui_plain.tgs", nullptr, &error_, 1, kNone, nullptr);
        table_ = UiFindPart(script_, u"main:g:cells", &error_);
        UiInstallCellArray(table_);
        g_seen = Seen();
    }
    void TearDown() override {
        ErrorDispose(&error_);
        UiHostReset();
    }
    UiScript* script_ = nullptr;
    UiPart* table_ = nullptr;
    HostError* error_ = nullptr;
};

TEST_F(UiParameters, LaterCallsKeepTheKeysTheyLeaveOut) {
    int info = 0;
    UiCellCallback get = &Cell;
    UiSetParameters(table_, &error_, u"rowtitle", u"Rows", u"rowcount", int32_t{3}, u"columncount",
                    int32_t{2}, u"font", u"fixed", u"info", u"Info", u"alwaysshowverticalscrollbar",
                    int32_t{1}, u"alwaysshowhorizontalscrollbar", int32_t{1}, u"column", int32_t{0},
                    u"columntitle", u"A", u"columnwidth", int32_t{9}, u"columntype", u"double",
                    u"columnformat", u"#,##0.0000", u"editflag", int32_t{0}, u"getcellvalue", get,
                    u"putcellvalue", static_cast<UiCellCallback>(&Put), u"cellinfo",
                    static_cast<void*>(nullptr), u"column", int32_t{1}, u"columntitle", u"B",
                    u"columnformat", u"0.0", u"getcellvalue", get, u"");
    ASSERT_EQ(error_, nullptr) << ChainText(error_);
    UiSetParameters(table_, &error_, u"rowcount", int32_t{2}, u"column", int32_t{0}, u"cellinfo",
                    static_cast<void*>(&info), u"column", int32_t{1}, u"columnformat",
                    u"#,##0.00", u"cellinfo", static_cast<void*>(&info), u"");
    ASSERT_EQ(error_, nullptr) << ChainText(error_);
    UiHostTableParams table;
    ASSERT_TRUE(UiHostTableParameters(table_, &table));
    EXPECT_EQ(table.rowTitle, "Rows");
    EXPECT_EQ(table.rowCount, 2);
    EXPECT_EQ(table.columnCount, 2);
    EXPECT_EQ(table.font, "fixed");
    EXPECT_EQ(table.info, "Info");
    UiHostColumnParams a, b;
    ASSERT_TRUE(UiHostColumnParameters(table_, 0, &a));
    ASSERT_TRUE(UiHostColumnParameters(table_, 1, &b));
    EXPECT_EQ(a.title, "A");
    EXPECT_EQ(a.format, "#,##0.0000");  // left out of the second call
    EXPECT_EQ(a.width, 9);
    EXPECT_EQ(a.type, "double");
    EXPECT_EQ(a.putCell, &Put);
    EXPECT_EQ(a.cellInfo, &info);
    EXPECT_EQ(b.format, "#,##0.00");
    EXPECT_EQ(UiHostCellText(table_, 1, 0), "1,000.5000");
    EXPECT_EQ(UiHostCellText(table_, 1, 1), "1,001.50");
}

TEST_F(UiParameters, CellsAreReadOnlyThroughTheGetterRowsBelowTheRowCount) {
    int info = 0;
    UiSetParameters(table_, &error_, u"rowcount", int32_t{4}, u"columncount", int32_t{1},
                    u"column", int32_t{0}, u"getcellvalue", static_cast<UiCellCallback>(&Cell),
                    u"cellinfo", static_cast<void*>(&info), u"");
    ASSERT_EQ(error_, nullptr);
    UiShowFrame(UiFindPart(script_, u"main", &error_), &error_);
    std::string page = UiHostHtmlPage();
    ASSERT_FALSE(g_seen.rows.empty());
    for (size_t i = 0; i < g_seen.rows.size(); ++i) {
        EXPECT_GE(g_seen.rows[i], 0);
        EXPECT_LT(g_seen.rows[i], 4);
        EXPECT_EQ(g_seen.infos[i], &info);
    }
    EXPECT_EQ(UiHostReadCell(table_, 4, 0, nullptr), -1);  // never asked past the count
    EXPECT_EQ(g_seen.rows.size(), 4u);
    EXPECT_NE(page.find("3000.5"), std::string::npos);
}

TEST_F(UiParameters, AWrongKeyOrValueLeavesAReportAndStopsTheList) {
    struct Case {
        const char* expected;
        void (*call)(UiPart*, HostError**);
    };
    const Case cases[] = {
        {"unknown parameter 'colour'",
         [](UiPart* t, HostError** e) {
             UiSetParameters(t, e, u"colour", int32_t{3}, u"rowcount", int32_t{9}, u"");
         }},
        {"'columntitle' before any 'column'",
         [](UiPart* t, HostError** e) {
             UiSetParameters(t, e, u"columntitle", u"A", u"rowcount", int32_t{9}, u"");
         }},
        {"rowcount out of range",
         [](UiPart* t, HostError** e) {
             UiSetParameters(t, e, u"rowcount", int32_t{-1}, u"rowcount", int32_t{9}, u"");
         }},
        {"column out of range",
         [](UiPart* t, HostError** e) {
             UiSetParameters(t, e, u"column", int32_t{64}, u"rowcount", int32_t{9}, u"");
         }},
        {"unsupported column format '%.3f'",
         [](UiPart* t, HostError** e) {
             UiSetParameters(t, e, u"column", int32_t{0}, u"columnformat", u"%.3f", u"rowcount",
                             int32_t{9}, u"");
         }},
    };
    for (const Case& c : cases) {
        ErrorDispose(&error_);
        c.call(table_, &error_);
        ASSERT_NE(error_, nullptr);
        EXPECT_EQ(Utf8(error_->message), c.expected);
        EXPECT_EQ(UiHostRowCount(table_), 0);  // nothing after the fault was read
    }
    ErrorDispose(&error_);
    UiPart* text = UiFindPart(script_, u"main:name", &error_);
    UiSetParameters(text, &error_, u"rowcount", int32_t{1}, u"");
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(Utf8(error_->message), "part 'name' is not a table");
}

}  // namespace
