#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

constexpr uint32_t kMaxLeaderRecord = 1024 * 1024;

enum class Step { Read, Skipped, Stop };

// Reads the record at *offset and moves *offset past it. A record of
// another type is stepped over by its own length (the reason is kept); a
// record whose header or length is bad ends the walk, since the next one
// cannot be located.
Step ReadNext(const RecordFile& file, uint64_t* offset, uint32_t number, const RecordSpec& spec,
          Record* record, Problem* problem) {
    if (file.ReadRecord(*offset, number, spec, record, problem)) {
        *offset += record->length;
        return Step::Read;
    }
    if (!record->wrongType) return Step::Stop;
    *offset += record->length;
    return Step::Skipped;
}

}  // namespace

void ReadLeader(const RecordFile& file, LeaderData* out, Problem* problem) {
    *out = LeaderData{};
    uint64_t offset = 0;
    Record r;
    const uint32_t polyEnd = led::kPolynomialStart + led::kPolynomialBlocksMax * led::kPolynomialBlockBytes;
    if (ReadNext(file, &offset, 1, {"leader file descriptor", descriptor::kDescriptorType,
                                descriptor::kCommonLength, kMaxLeaderRecord, 0},
             &r, problem) == Step::Stop) {
        return;
    }
    Step step = ReadNext(file, &offset, led::kSceneHeaderRecord,
                     {"scene header", led::kSceneHeaderCode.type, led::kCornerStart + 8 * 16, kMaxLeaderRecord, 0},
                     &r, problem);
    if (step == Step::Read) ParseSceneHeader(r, file.Name(), &out->scene, problem);
    if (step == Step::Stop) return;
    step = ReadNext(file, &offset, led::kMapProjectionRecord,
                {"map projection", led::kMapProjectionCode.type, polyEnd, kMaxLeaderRecord, 0}, &r, problem);
    if (step == Step::Read) ParseMapProjection(r, file.Name(), &out->map, problem);
    if (step == Step::Stop) return;
    step = ReadNext(file, &offset, led::kRadiometricRecord,
                {"radiometric", led::kRadiometricCode.type, led::kOperationMode.End(), kMaxLeaderRecord, 0}, &r,
                problem);
    if (step == Step::Read) ParseRadiometric(r, file.Name(), &out->radiometric, problem);
    if (step == Step::Stop) return;
    step = ReadNext(file, &offset, led::kPlatformPositionRecord,
                {"platform position", led::kPlatformPositionCode.type, led::kPointStart, kMaxLeaderRecord, 0}, &r,
                problem);
    if (step == Step::Read) ParsePlatformPosition(r, file.Name(), &out->ephemeris, problem);
}

}  // namespace ceos
