// Test-only control of the host heap, to sweep allocation failures.
#ifndef ORVU_PLATFORM_HOST_ALLOC_TESTING_H
#define ORVU_PLATFORM_HOST_ALLOC_TESTING_H

#include <cstdint>

#include "host/platform_api.h"

// From now on the k-th HostAlloc (counting from 1) of the calling thread
// returns null; 0 turns the switch off. Resets the count. Both the switch
// and the count belong to the calling thread.
ORVU_PLATFORM_API void HostAllocFailAt(int64_t k);
// HostAlloc calls of the calling thread since its last HostAllocFailAt.
ORVU_PLATFORM_API int64_t HostAllocCount();

#endif
