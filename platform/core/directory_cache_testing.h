// Test-only control of the kept directory listing.
#ifndef ORVU_PLATFORM_DIRECTORY_CACHE_TESTING_H
#define ORVU_PLATFORM_DIRECTORY_CACHE_TESTING_H

#include <cstdint>

#include "host/platform_api.h"

// How long a directory must have been unchanged when it is read for its
// listing to be kept (nanoseconds; negative restores the default). A test
// directory is always new, so tests of reuse set 0.
ORVU_PLATFORM_API void SetListingSettleTimeForTesting(int64_t nanoseconds);

#endif
