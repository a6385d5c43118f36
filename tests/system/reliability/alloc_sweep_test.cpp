// Heap exhaustion at every allocation of every export: for each path
// (valid dataset, malformed dataset, missing files) the allocations of one
// call are counted, then the k-th of them is made to fail for k = 1..count.
// Each call must return without a crash and with an answer a host can use;
// leaks are caught by the sanitizer build and the valgrind leg.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"
#include "host/orbit_math.h"
#include "orvu/orvu.h"
#include "reliability/reliability_dataset.h"
#include "ui/ui_host.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

std::u16string Text(const char16_t* text) { return text != nullptr ? text : u"(null)"; }

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Counts the allocations of one call, then repeats it with each of them
// failing in turn; `call(k)` is given 0 for the counting run. `after(k)`
// then uses and releases what the call gave, with the heap working again.
void Sweep(const std::function<void(int64_t)>& call,
           const std::function<void(int64_t)>& after = nullptr) {
    HostAllocFailAt(0);
    call(0);
    const int64_t count = HostAllocCount();
    if (after) after(0);
    EXPECT_GT(count, 0) << "the call allocates nothing: the sweep would test nothing";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::printf("[  SWEEP   ] %s.%s: %lld allocations\n", test->test_suite_name(), test->name(),
                static_cast<long long>(count));
    for (int64_t k = 1; k <= count; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(count) + " fails");
        HostAllocFailAt(k);
        call(k);
        // The failure was really met: the call got at least that far.
        const int64_t reached = HostAllocCount();
        HostAllocFailAt(0);
        if (after) after(k);
        ASSERT_GE(reached, k);
    }
}

void PutBytes(const fs::path& file, uint64_t offset, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The damage each path does to a freshly written dataset.
struct Damage {
    const char* name;
    std::function<void(const fs::path& dir)> apply;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"valid", [](const fs::path&) {}},
        {"avnir", [](const fs::path&) {}},  // written as AVNIR-2, see DatasetFor
        // The attitude record announces far more nodes than it holds.
        {"attitude-count-huge",
         [](const fs::path& dir) { PutBytes(FileOfKind(dir, "SUP-"), 360 + 44, "\x7f\xff\xff\xff"); }},
        // The leader ends inside its platform position record.
        {"leader-cut",
         [](const fs::path& dir) { fs::resize_file(FileOfKind(dir, "LED-"), 4 * 4680 + 100); }},
        // The volume ends inside its file pointer records.
        {"volume-cut", [](const fs::path& dir) { fs::resize_file(FileOfKind(dir, "VOL-"), 500); }},
        {"supplement-missing", [](const fs::path& dir) { fs::remove(FileOfKind(dir, "SUP-")); }},
        {"leader-missing", [](const fs::path& dir) { fs::remove(FileOfKind(dir, "LED-")); }},
        {"images-missing",
         [](const fs::path& dir) {
             for (int i = 0; i < 8; ++i) fs::remove(FileOfKind(dir, "IMG-"));
         }},
    };
    return damages;
}

class AllocSweep : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteDataset(dir_.path(), std::string(GetParam().name) == "avnir"));
        volume_ = FileOfKind(dir_.path(), "VOL-");
        image_ = FileOfKind(dir_.path(), "IMG-");
        support_ = FileOfKind(dir_.path(), "SUP-");
        GetParam().apply(dir_.path());
        UiHostStart(UiHostMode::None);
    }
    void TearDown() override {
        HostAllocFailAt(0);
        UiHostReset();
    }

    SensorMetaData* Extract(HostError** report) {
        HostDataset host(Wide(volume_), Wide(support_));
        return orvuExtractSensorMetaData(&host.record, nullptr, report);
    }

    TempDir dir_;
    fs::path volume_, image_, support_;
};

TEST_P(AllocSweep, IsFileValidAnswersNoOrTheTruth) {
    int32_t flag = -1;
    const int32_t truth = orvuIsFileValid(Wide(volume_).c_str(), nullptr, &flag);
    Sweep([&](int64_t) {
        int32_t f = -1;
        const int32_t answer = orvuIsFileValid(Wide(volume_).c_str(), nullptr, &f);
        EXPECT_TRUE(answer == 0 || answer == truth) << answer;
        EXPECT_EQ(f, answer);
    });
}

TEST_P(AllocSweep, IdentifySupportFilesGivesTheWholeListOrNone) {
    for (const fs::path& file : {volume_, image_}) {
        int32_t flag = -1;
        NameList* truth = orvuIdentifySupportFiles(Wide(file).c_str(), nullptr, &flag);
        Sweep([&](int64_t) {
            int32_t f = -1;
            NameList* list = orvuIdentifySupportFiles(Wide(file).c_str(), nullptr, &f);
            if (list == nullptr) {
                EXPECT_EQ(f, 0);
            } else {
                EXPECT_EQ(f, 1);
                ASSERT_NE(truth, nullptr);
                ASSERT_EQ(list->count, truth->count);
                for (int32_t i = 0; i < list->count; ++i) {
                    EXPECT_EQ(Text(list->names[i]), Text(truth->names[i]));
                }
            }
            NameListFree(list, nullptr);
        });
        NameListFree(truth, nullptr);
    }
}

// What a model is built from: the four sub-records.
bool ModelParts(const SensorMetaData* m) {
    return m->scene != nullptr && m->ephemeris != nullptr && m->attitude != nullptr &&
           m->sensor != nullptr;
}

// Every member present.
bool Complete(const SensorMetaData* m) {
    return m->sourceFileName != nullptr && m->supportFileName != nullptr &&
           m->sensorTypeName != nullptr && m->scene != nullptr && m->ephemeris != nullptr &&
           m->attitude != nullptr && m->sensor != nullptr;
}

TEST_P(AllocSweep, ExtractionReturnsARecordAHostCanUse) {
    HostError* truthReport = nullptr;
    SensorMetaData* truth = Extract(&truthReport);
    ASSERT_NE(truth, nullptr);
    const bool truthComplete = truthReport == nullptr && Complete(truth);
    SensorMetaData* m = nullptr;
    HostError* report = nullptr;
    int unflaggedCount = 0;
    Sweep(
        [&](int64_t) { m = Extract(&report); },
        [&](int64_t) {
            // Never null: the record block comes from the ordinary allocator.
            ASSERT_NE(m, nullptr);
            // The sensor title, when set, is one of the two instances.
            if (m->sensorTypeName != nullptr) {
                const std::u16string title = m->sensorTypeName;
                EXPECT_TRUE(title == u"ALOS AVNIR" || title == u"ALOS PRISM") << Narrow(title);
            }
            // No report: the parts a model is built from are all there, as
            // read. A text that could not be copied (the support path, the
            // sensor title) is only absent.
            const bool whole = report == nullptr && ModelParts(m) &&
                               (!truthComplete || (m->ephemeris->count == truth->ephemeris->count &&
                                                   m->attitude->count == truth->attitude->count));
            // A sub-record that could not be made (the scene, the sensor)
            // must come with a report, never as a silent partial record.
            const bool unflagged = report == nullptr && !whole;
            if (unflagged) {
                ++unflaggedCount;
                EXPECT_FALSE(ModelParts(m));
            }
            // Whatever came back, the rest of the host's flow takes it.
            int32_t hostInt = 0;
            void* hostPointer = nullptr;
            HostError* later = nullptr;
            GenericPushbroomParams* p =
                orvuExtractGenericParams(m, nullptr, nullptr, &hostInt, &hostPointer, &later);
            if (p != nullptr && (report != nullptr || unflagged)) {
                // A record that came with a report, or lost a part, gives no
                // orbit track.
                EXPECT_EQ(p->sampleCount, 0);
            }
            ReleaseGenericParams(p);
            ErrorDispose(&later);
            orvuEditSensorMetaData(m, nullptr, &later);
            ErrorDispose(&later);
            orvuFreeSensorMetaData(m);
            ErrorDispose(&report);
            m = nullptr;
        });
    RecordProperty("unflagged_records", unflaggedCount);
    EXPECT_EQ(unflaggedCount, 0);
    orvuFreeSensorMetaData(truth);
    ErrorDispose(&truthReport);
}

TEST_P(AllocSweep, GenericParamsAreWholeOrEmpty) {
    HostError* report = nullptr;
    SensorMetaData* m = Extract(&report);
    ASSERT_NE(m, nullptr);
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    HostError* truthReport = nullptr;
    GenericPushbroomParams* truth =
        orvuExtractGenericParams(m, nullptr, nullptr, &hostInt, &hostPointer, &truthReport);
    const int32_t truthSamples = truth != nullptr ? truth->sampleCount : 0;
    for (bool hostRecord : {false, true}) {
        SCOPED_TRACE(hostRecord ? "host's record" : "new record");
        Sweep([&](int64_t) {
            HostError* e = nullptr;
            GenericPushbroomParams* given = nullptr;
            if (hostRecord) {
                HostAllocFailAt(0);
                given = CreateGenericParams(nullptr);
                ASSERT_NE(given, nullptr);
            }
            GenericPushbroomParams* p =
                orvuExtractGenericParams(m, given, nullptr, &hostInt, &hostPointer, &e);
            if (hostRecord) {
                EXPECT_EQ(p, given);  // the host's record comes back
            }
            if (p != nullptr) {
                EXPECT_GE(p->sampleCount, 0);
                EXPECT_TRUE(p->sampleCount == 0 || p->sampleCount == truthSamples) << p->sampleCount;
                if (p->sampleCount > 0) {
                    EXPECT_NE(p->samples, nullptr);
                }
            }
            ReleaseGenericParams(p);
            ErrorDispose(&e);
        });
    }
    ReleaseGenericParams(truth);
    ErrorDispose(&truthReport);
    orvuFreeSensorMetaData(m);
    ErrorDispose(&report);
}

TEST_P(AllocSweep, ViewerWithoutUiLeavesNoFrame) {
    HostError* report = nullptr;
    SensorMetaData* m = Extract(&report);
    ASSERT_NE(m, nullptr);
    Sweep([&](int64_t) {
        HostError* e = nullptr;
        orvuEditSensorMetaData(m, nullptr, &e);
        ErrorDispose(&e);
        EXPECT_EQ(UiHostLiveFrameCount(), 0);
    });
    orvuFreeSensorMetaData(m);
    ErrorDispose(&report);
}

TEST_P(AllocSweep, ViewerWithUiOpensAWholeWindowOrReports) {
    UiHostStart(UiHostMode::Print);
    HostError* report = nullptr;
    SensorMetaData* m = Extract(&report);
    ASSERT_NE(m, nullptr);
    HostError* e = nullptr;
    Sweep([&](int64_t) { orvuEditSensorMetaData(m, nullptr, &e); },
          [&](int64_t) {
              const int shown = UiHostShownFrameCount();
              EXPECT_LE(shown, 1);
              // A window that opened carries no report, and one that
              // reported is not left open.
              EXPECT_FALSE(shown == 1 && e != nullptr);
              // The page reads every table cell through the module's callbacks.
              if (shown == 1) {
                  EXPECT_FALSE(UiHostHtmlPage().empty());
              }
              while (UiHostShownFrameCount() > 0) UiHostFireClose(UiHostShownFrame(0));
              EXPECT_EQ(UiHostLiveFrameCount(), 0);
              UiHostReset();
              ErrorDispose(&e);
          });
    orvuFreeSensorMetaData(m);
    ErrorDispose(&report);
}

TEST(AllocSweepInstances, TitleListAndInstanceTitle) {
    Sweep([](int64_t) {
        uint32_t count = 0;
        char16_t** titles = nullptr;
        EXPECT_EQ(orvuInstanceTitleListGet(&count, &titles), 0);
        EXPECT_EQ(count, 2u);
        if (titles != nullptr) {
            const char16_t* expected[] = {u"ALOS AVNIR", u"ALOS PRISM"};
            // A list is handed out whole or not at all: every entry is there.
            for (uint32_t i = 0; i < count; ++i) {
                ASSERT_NE(titles[i], nullptr) << "title " << i;
                EXPECT_EQ(Text(titles[i]), expected[i]);
                HostFree(titles[i]);
            }
            HostFree(titles);
        }
    });
    Sweep([](int64_t k) {
        char16_t* title = nullptr;
        char16_t* result = orvuQueryDLLInstance(&title);
        EXPECT_EQ(result, title);
        if (k > 0) {
            EXPECT_EQ(result, nullptr);
        } else {
            EXPECT_NE(result, nullptr);
        }
        HostFree(result);
    });
}

INSTANTIATE_TEST_SUITE_P(Paths, AllocSweep, ::testing::ValuesIn(Damages()),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             std::string name = param.param.name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace reliability
