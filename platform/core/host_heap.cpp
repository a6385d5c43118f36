// The host heap: zeroed blocks, null on exhaustion or on a size product
// that does not fit. A test-only switch makes a chosen allocation fail.
#include <cstdlib>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"

namespace {

// Per thread: a host may allocate from several threads at once (check -r
// with --jobs); a sweep arms the switch and allocates on one thread.
struct FailureSwitch {
    int64_t allocations;
    int64_t failAt;  // 0: never
};
thread_local FailureSwitch g_switch;

}  // namespace

extern "C" void* HostAlloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    ++g_switch.allocations;
    if (g_switch.failAt != 0 && g_switch.allocations == g_switch.failAt) return nullptr;
    const size_t bytes = count * size;
    return std::calloc(bytes == 0 ? 1 : bytes, 1);
}

extern "C" void HostFree(void* block) { std::free(block); }

void HostAllocFailAt(int64_t k) {
    g_switch.failAt = k;
    g_switch.allocations = 0;
}

int64_t HostAllocCount() { return g_switch.allocations; }
