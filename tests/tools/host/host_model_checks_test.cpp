// The parameter records a host refuses: each defect alone gives its own
// phrase, several give them in member order, a sound record none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dataset/model_checks.h"

namespace {

// A record that can stand for a scene; the cases below spoil one member.
struct SoundParams {
    SoundParams() {
        params.dateText = date;
        params.dateTextSize = 10;
        params.startSecondsOfDay = 5025.5;
        params.scanLineInterval = 0.00037;
        params.numColumns = 14496;
        params.numRows = 1600;
        params.sensorScalar = 1.939;
        params.pixelSize = 7e-6;
        params.sampleCount = 1;
        params.samples = &sample;
    }
    char16_t date[16] = u"2006:7:15";
    OrbitSample sample{};
    GenericPushbroomParams params{};
};

TEST(HostModelChecks, EachDefectAloneIsNamed) {
    const struct {
        const char* name;
        std::function<void(SoundParams&)> spoil;
        std::string phrase;
    } cases[] = {
        {"date 0:0:0", [](SoundParams& p) { std::u16string(u"0:0:0").copy(p.date, 6); p.date[5] = 0; },
         "no sweep start date (0:0:0)"},
        {"date null", [](SoundParams& p) { p.params.dateText = nullptr; }, "no sweep start date (none)"},
        {"date text", [](SoundParams& p) { std::u16string(u"2006-7-15").copy(p.date, 9); },
         "no sweep start date (2006-7-15)"},
        {"interval 0", [](SoundParams& p) { p.params.scanLineInterval = 0.0; }, "scan line interval 0 s"},
        {"interval negative", [](SoundParams& p) { p.params.scanLineInterval = -1.0; },
         "scan line interval -1 s"},
        {"interval NaN",
         [](SoundParams& p) { p.params.scanLineInterval = std::numeric_limits<double>::quiet_NaN(); },
         "scan line interval nan s"},
        {"no columns", [](SoundParams& p) { p.params.numColumns = 0; }, "scene of 0 x 1600 pixels"},
        {"no rows", [](SoundParams& p) { p.params.numRows = 0; }, "scene of 14496 x 0 pixels"},
        {"focal length 0", [](SoundParams& p) { p.params.sensorScalar = 0.0; }, "focal length 0 m"},
        {"pitch infinite",
         [](SoundParams& p) { p.params.pixelSize = std::numeric_limits<double>::infinity(); },
         "detector pitch inf m"},
        {"no samples", [](SoundParams& p) { p.params.sampleCount = 0; }, "no orbit samples"},
        {"samples null", [](SoundParams& p) { p.params.samples = nullptr; }, "no orbit samples"},
    };
    for (const auto& c : cases) {
        SoundParams p;
        c.spoil(p);
        EXPECT_EQ(ModelProblems(p.params), std::vector<std::string>{c.phrase}) << c.name;
    }
}

TEST(HostModelChecks, ASoundRecordHasNoneAndSeveralComeInOrder) {
    SoundParams sound;
    EXPECT_TRUE(ModelProblems(sound.params).empty());
    SoundParams bad;
    bad.params.sampleCount = 0;
    bad.params.numRows = 0;
    bad.params.sensorScalar = 0.0;
    const std::vector<std::string> problems = ModelProblems(bad.params);
    EXPECT_EQ(JoinProblems(problems), "scene of 14496 x 0 pixels, focal length 0 m, no orbit samples");
}

}  // namespace
