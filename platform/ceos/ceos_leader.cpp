#include "ceos/ceos_parsers.h"

namespace ceos {

namespace {

constexpr uint32_t kMaxLeaderRecord = 1024 * 1024;

// Reads the record at *offset and moves *offset past it.
bool Next(const RecordFile& file, uint64_t* offset, uint32_t number, const RecordSpec& spec,
          Record* record, Problem* problem) {
    if (!file.ReadRecord(*offset, number, spec, record, problem)) return false;
    *offset += record->length;
    return true;
}

}  // namespace

void ReadLeader(const RecordFile& file, LeaderData* out, Problem* problem) {
    *out = LeaderData{};
    uint64_t offset = 0;
    Record r;
    if (!Next(file, &offset, 1, {"leader file descriptor", descriptor::kDescriptorType,
                                 descriptor::kCommonLength, kMaxLeaderRecord, 0},
              &r, problem)) {
        return;
    }
    if (!Next(file, &offset, led::kSceneHeaderRecord,
              {"scene header", led::kSceneHeaderCode.type, led::kCornerStart + 8 * 16,
               kMaxLeaderRecord, 0},
              &r, problem)) {
        return;
    }
    ParseSceneHeader(r, file.Name(), &out->scene, problem);
    const uint32_t polyEnd = led::kPolynomialStart + led::kPolynomialBlocksMax * led::kPolynomialBlockBytes;
    if (!Next(file, &offset, led::kMapProjectionRecord,
              {"map projection", led::kMapProjectionCode.type, polyEnd, kMaxLeaderRecord, 0}, &r,
              problem)) {
        return;
    }
    ParseMapProjection(r, file.Name(), &out->map, problem);
    if (!Next(file, &offset, led::kRadiometricRecord,
              {"radiometric", led::kRadiometricCode.type, led::kOperationMode.End(),
               kMaxLeaderRecord, 0},
              &r, problem)) {
        return;
    }
    ParseRadiometric(r, file.Name(), &out->radiometric, problem);
    if (!Next(file, &offset, led::kPlatformPositionRecord,
              {"platform position", led::kPlatformPositionCode.type, led::kPointStart,
               kMaxLeaderRecord, 0},
              &r, problem)) {
        return;
    }
    ParsePlatformPosition(r, file.Name(), &out->ephemeris, problem);
}

}  // namespace ceos
