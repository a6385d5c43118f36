// What the CEOS reader finds in a dataset, asked by a host that wants to
// know why a dataset does not read. The reader runs every one of its
// operations in the order extraction uses them, into records of its own
// that it releases again, so that the host needs to know nothing of the
// records' blocks.
#ifndef ORVU_PLATFORM_CEOS_INSPECTION_H
#define ORVU_PLATFORM_CEOS_INSPECTION_H

#include <array>
#include <cstdint>
#include <string>

#include "host/platform_api.h"

struct CeosInspection {
    int32_t imageFileCount = 0;  // ImageFileCount()
    int32_t minCcdNumber = 0;    // MinCcdNumber()
    int32_t ephemerisCount = 0;  // the ephemeris record's count once filled
    int32_t attitudeCount = 0;   // the attitude record's count once filled
    std::u16string problem;      // Problem(); empty when none was found
    std::u16string problems;     // Problems(): one reason a line, in the order found
    std::u16string refusals;     // Refusals(): those of them that refuse the set
    std::u16string modelRefusals;  // ModelRefusals(): those that refuse the model too
    // PartSource(k) for the conversion matrices, the attitude and the
    // sensor record; empty when the part is absent or unknown.
    std::array<std::u16string, 3> partSources;
};

// Fills *out from a fresh reader of the volume. False, with *out empty,
// only when memory is exhausted before the walk could be made.
ORVU_PLATFORM_API bool CeosInspect(const char16_t* volumePath, CeosInspection* out);

#endif
