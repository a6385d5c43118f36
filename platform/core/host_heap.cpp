// The host heap: zeroed blocks, null on exhaustion or on a size product
// that does not fit. A test-only switch makes a chosen allocation fail.
#include <cstdlib>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"

namespace {
// Per thread: a host may allocate from several threads at once (check -r
// with --jobs), and one shared counter was both a data race and a cache
// line every allocation fought over. A sweep arms and allocates on one thread.
thread_local int64_t g_allocations = 0;
thread_local int64_t g_failAt = 0;  // 0: never
}  // namespace

extern "C" void* HostAlloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    ++g_allocations;
    if (g_failAt != 0 && g_allocations == g_failAt) return nullptr;
    size_t bytes = count * size;
    return std::calloc(bytes == 0 ? 1 : bytes, 1);
}

extern "C" void HostFree(void* block) { std::free(block); }

void HostAllocFailAt(int64_t k) {
    g_failAt = k;
    g_allocations = 0;
}

int64_t HostAllocCount() { return g_allocations; }
