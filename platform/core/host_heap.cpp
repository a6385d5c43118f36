// The host heap: zeroed blocks, null on exhaustion or on a size product
// that does not fit. A test-only switch makes a chosen allocation fail.
#include <cstdlib>
#include <cstring>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"

// Small blocks are kept per thread for reuse. A dataset's records hang a
// time record of its own on each of a few hundred orbit and attitude
// nodes. Once a process has a second thread, glibc takes its arena lock
// for every calloc and makes an atomic operation of every free beyond its
// per-thread cache of seven blocks a size; on 8 workers of check -r that
// was the largest growth of the profile against one. The kept blocks are
// ordinary malloc blocks of one size, zeroed again when handed out, so any
// thread may still release one. Left out where a memory checker watches
// the heap, which reuse would hide from it.
#if defined(__GLIBC__)
#include <malloc.h>
#define ORVU_KEEP_SMALL_BLOCKS 1
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef ORVU_KEEP_SMALL_BLOCKS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#undef ORVU_KEEP_SMALL_BLOCKS
#endif
#endif
#if defined(ORVU_KEEP_SMALL_BLOCKS) && defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define ORVU_UNDER_MEMORY_CHECKER() (RUNNING_ON_VALGRIND != 0)
#endif
#endif
#ifndef ORVU_UNDER_MEMORY_CHECKER
#define ORVU_UNDER_MEMORY_CHECKER() false
#endif

namespace {

#ifdef ORVU_KEEP_SMALL_BLOCKS
// The size of a time record, the most numerous block; a thread keeps
// enough for several datasets.
constexpr size_t kKeptRequest = 32;
constexpr int kKeptMost = 1024;
#else
constexpr int kKeptMost = 1;
#endif

// Per thread: a host may allocate from several threads at once (check -r
// with --jobs), and one shared counter was both a data race and a cache
// line every allocation fought over. A sweep arms and allocates on one
// thread. One record, so that a call finds its thread's state once (each
// thread-local of a shared library costs a look-up). Trivially
// destructible, so that it still answers while other objects of an
// ending thread release blocks; Closing below empties it first.
struct ThreadHeap {
    int64_t allocations;
    int64_t failAt;  // 0: never
    int count;       // kept blocks
    bool armed;      // Closing is registered for this thread
    bool closed;     // the thread is ending: nothing more is kept
    void* blocks[kKeptMost];
};
thread_local ThreadHeap g_heap;

// In a shared library the compiler looks a thread-local's address up
// afresh at each use; through a call, a call of the heap looks it up once.
[[gnu::noinline]] ThreadHeap& ThisThread() { return g_heap; }

#ifdef ORVU_KEEP_SMALL_BLOCKS

struct Closing {
    ~Closing() {
        ThreadHeap& heap = ThisThread();
        for (int i = 0; i < heap.count; ++i) std::free(heap.blocks[i]);
        heap.count = 0;
        heap.closed = true;
    }
};

// What malloc really gives for a request of kKeptRequest bytes: every
// free block of exactly this size can serve any request above half of it.
size_t KeptUsable() {
    static const size_t usable = [] {
        if (ORVU_UNDER_MEMORY_CHECKER()) return size_t(0);
        void* probe = std::malloc(kKeptRequest);
        const size_t n = probe != nullptr ? malloc_usable_size(probe) : 0;
        std::free(probe);
        return n;
    }();
    return usable;
}

void* TakeKept(ThreadHeap& heap, size_t bytes) {
    if (heap.count == 0) return nullptr;
    const size_t usable = KeptUsable();
    if (bytes > usable || bytes <= usable / 2) return nullptr;
    void* block = heap.blocks[--heap.count];
    std::memset(block, 0, bytes);
    return block;
}

bool Keep(ThreadHeap& heap, void* block) {
    if (heap.closed || heap.count == kKeptMost) return false;
    const size_t usable = KeptUsable();
    if (usable == 0 || malloc_usable_size(block) != usable) return false;
    if (!heap.armed) {
        heap.armed = true;
        thread_local Closing closing;  // released at the thread's end
        (void)closing;
    }
    heap.blocks[heap.count++] = block;
    return true;
}

#else

void* TakeKept(ThreadHeap&, size_t) { return nullptr; }
bool Keep(ThreadHeap&, void*) { return false; }

#endif

}  // namespace

extern "C" void* HostAlloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    ThreadHeap& heap = ThisThread();
    ++heap.allocations;
    if (heap.failAt != 0 && heap.allocations == heap.failAt) return nullptr;
    size_t bytes = count * size;
    if (void* kept = TakeKept(heap, bytes)) return kept;
    return std::calloc(bytes == 0 ? 1 : bytes, 1);
}

extern "C" void HostFree(void* block) {
    if (block == nullptr || Keep(ThisThread(), block)) return;
    std::free(block);
}

void HostAllocFailAt(int64_t k) {
    ThreadHeap& heap = ThisThread();
    heap.failAt = k;
    heap.allocations = 0;
}

int64_t HostAllocCount() { return ThisThread().allocations; }
