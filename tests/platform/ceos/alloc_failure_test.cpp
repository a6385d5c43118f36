// Host heap exhaustion at every allocation the reader makes while filling:
// a list is attached complete or not at all, and nothing leaks (ASan).
#include <gtest/gtest.h>

#include "ceos/ceos_test_writer.h"
#include "ceos/reader_run.h"
#include "core/host_alloc_testing.h"
#include "host/ceos_reader.h"

namespace {

using namespace ceostest;

TEST(CeosAllocFailure, ListsAreCompleteOrAbsent) {
    const DatasetSpec spec = DefaultSpec();
    const std::u16string path = Wide(WriteDataset(FreshDirectory("alloc"), spec, Build(spec)));
    CeosReader* reader = CeosReader::Create(path.c_str());
    reader->Open(u"rb");
    reader->Read();
    int failures = 0;
    for (int64_t k = 1;; ++k) {
        EphemerisRecord* e = NewEphemeris();
        AttitudeRecord* a = NewAttitude();
        HostAllocFailAt(k);
        reader->GetEphemerisData(e);
        reader->GetAttitudeData(a);
        const int64_t made = HostAllocCount();
        HostAllocFailAt(0);
        const bool ephemerisWhole = e->count == 5 && e->nodes != nullptr && e->matrixNodes != nullptr;
        const bool ephemerisNone = e->count == 0 && e->nodes == nullptr && e->matrixNodes == nullptr;
        EXPECT_TRUE(ephemerisWhole || ephemerisNone) << k;
        const bool attitudeWhole = a->count == 150 && a->nodes != nullptr && a->nodes->count == 150;
        const bool attitudeNone = a->count == 0 && a->nodes == nullptr;
        EXPECT_TRUE(attitudeWhole || attitudeNone) << k;
        failures += ephemerisNone || attitudeNone;
        FreeEphemeris(e);
        FreeAttitude(a);
        if (k > made) break;  // the switch was never reached: all succeeded
    }
    EXPECT_GT(failures, 100);
    EXPECT_NE(reader->Problem(), nullptr);  // exhaustion was noted
    CeosReader::Delete(reader);
}

}  // namespace
