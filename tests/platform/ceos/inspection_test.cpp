// The reader's own walk for a host that asks why a dataset does not read:
// the same counts, reasons and sources as driving the reader by hand into
// the module's records, and nothing left behind when memory runs out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ceos/ceos_inspection.h"
#include "ceos/ceos_test_writer.h"
#include "ceos/reader_run.h"
#include "core/host_alloc_testing.h"
#include "core/native_file.h"

namespace {

using namespace ceostest;

std::string Utf8(const std::u16string& text) { return WideToUtf8Replacing(text); }

struct InspectCase {
    const char* name;
    std::function<void(Dataset*, const DatasetSpec&)> damage;
    int32_t ephemerisCount, attitudeCount;
    std::string problemTail;  // what the first reason ends with; "" for none
    bool fromSup;             // every part read from the SUP file
};

void SetScanRate(Dataset* d, const DatasetSpec&) {
    PutAscii(&(*d)["LED"], LedRecordOffset(3) + ceos::led::kScanRate.offset, 16, "-1");
}
void DropLeader(Dataset* d, const DatasetSpec&) { d->erase("LED"); }
void ShortMatrices(Dataset* d, const DatasetSpec& s) { PutB4(&(*d)["SUP"], SupConversionOffset(s) + 12, 4); }
void HugeAttitude(Dataset* d, const DatasetSpec&) { PutB4(&(*d)["SUP"], kSupAttitudeOffset + 44, 0x7fffffff); }

TEST(CeosInspection, AgreesWithTheReaderDrivenIntoTheModulesRecords) {
    const InspectCase cases[] = {
        {"whole", nullptr, 5, 150, "", true},
        {"scan rate negative", SetScanRate, 5, 150, "offset 748: scan rate -1 is not positive", true},
        {"no leader", DropLeader, 0, 150, "is missing", false},
        {"matrices short", ShortMatrices, 0, 150, "count 4 is below the 5 ephemeris points", false},
        {"attitude count huge", HugeAttitude, 5, 0, "count 2147483647 does not fit the record", false},
    };
    for (const InspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DatasetSpec spec = DefaultSpec();
        Dataset files = Build(spec);
        if (c.damage) c.damage(&files, spec);
        const std::string volume = WriteDataset(FreshDirectory("inspect"), spec, files);
        CeosInspection seen;
        seen.attitudeCount = -7;  // a filled record is emptied first
        ASSERT_TRUE(CeosInspect(Wide(volume).c_str(), &seen));
        const ReaderRun run(volume);
        EXPECT_EQ(seen.imageFileCount, run.imageFileCount);
        EXPECT_EQ(seen.minCcdNumber, run.minCcd);
        EXPECT_EQ(seen.ephemerisCount, run.ephemeris->count);
        EXPECT_EQ(seen.attitudeCount, run.attitude->count);
        EXPECT_EQ(Utf8(seen.problem), run.problem);
        EXPECT_EQ(Utf8(seen.problems), run.problems);
        // And what each row is about, not only the agreement.
        EXPECT_EQ(seen.imageFileCount, 2);
        EXPECT_EQ(seen.minCcdNumber, 3);
        EXPECT_EQ(seen.ephemerisCount, c.ephemerisCount);
        EXPECT_EQ(seen.attitudeCount, c.attitudeCount);
        const std::string problem = Utf8(seen.problem);
        if (c.problemTail.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            ASSERT_GE(problem.size(), c.problemTail.size()) << problem;
            EXPECT_EQ(problem.substr(problem.size() - c.problemTail.size()), c.problemTail);
        }
        if (c.fromSup) {
            const std::string sup = FileName(spec, "SUP", false);
            EXPECT_EQ(Utf8(seen.partSources[0]), sup + " record 3");
            EXPECT_EQ(Utf8(seen.partSources[1]), sup + " record 2");
            EXPECT_EQ(Utf8(seen.partSources[2]), sup + " record 4");
        }
    }
}

TEST(CeosInspection, NoDatasetThereIsAReasonNotAFailure) {
    CeosInspection seen;
    ASSERT_TRUE(CeosInspect(u"/nonexistent/VOL-ALPSMN012345670-O1B1___N", &seen));
    EXPECT_NE(Utf8(seen.problem).find("VOL-ALPSMN012345670-O1B1___N"), std::string::npos);
    EXPECT_EQ(seen.imageFileCount, 0);
    EXPECT_EQ(seen.ephemerisCount, 0);
    EXPECT_EQ(seen.attitudeCount, 0);
}

// Every allocation of the walk made to fail in turn: the walk either could
// not be made (false, nothing filled) or tells of the exhaustion, and the
// records it made and filled in part are released (ASan shows a leak).
TEST(CeosInspection, EveryFailedAllocationIsReleasedAndTold) {
    const DatasetSpec spec = DefaultSpec();
    const std::u16string volume = Wide(WriteDataset(FreshDirectory("inspect_alloc"), spec, Build(spec)));
    int refused = 0, told = 0;
    for (int64_t k = 1;; ++k) {
        CeosInspection seen;
        HostAllocFailAt(k);
        const bool made = CeosInspect(volume.c_str(), &seen);
        const int64_t count = HostAllocCount();
        HostAllocFailAt(0);
        if (k > count) {  // the switch was never reached: all succeeded
            EXPECT_TRUE(made);
            EXPECT_EQ(Utf8(seen.problem), "");
            EXPECT_EQ(seen.attitudeCount, 150);
            break;
        }
        SCOPED_TRACE(k);
        if (!made) {
            ++refused;
            EXPECT_EQ(seen.problem, u"");
            EXPECT_EQ(seen.attitudeCount, 0);
            continue;
        }
        ++told;
        EXPECT_NE(Utf8(seen.problem).find("memory exhausted"), std::string::npos) << Utf8(seen.problem);
        EXPECT_TRUE(seen.attitudeCount == 150 || seen.attitudeCount == 0) << seen.attitudeCount;
    }
    EXPECT_EQ(refused, 4);  // the four record blocks
    EXPECT_GT(told, 100);
}

}  // namespace
