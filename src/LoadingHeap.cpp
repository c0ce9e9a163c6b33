#include "LoadingHeap.h"

// Any C library header also says which C library this is (__GLIBC__).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The start-up of the demo level allocates about 65 MB at its peak.
constexpr std::size_t kReserveBytes = std::size_t(128) << 20;
// Larger than anything at the top of a fresh heap, so that the request has to grow it.
constexpr std::size_t kGrowRequest = std::size_t(8) << 20;
// The C library's own maximum: blocks up to this size come from the heap, not from a mapping of
// their own that is faulted in page by page and unmapped again on free.
constexpr int kLargestHeapBlock = 32 << 20;
// The C library's default padding of later growth.
constexpr int kDefaultTopPad = 128 * 1024;

} // namespace

bool reserveLoadingHeap() {
    // Freed memory stays in the heap: a load that frees its buffers must not hand the reserve back.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserveBytes));
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TOP_PAD, static_cast<int>(kReserveBytes));
    char* const before = static_cast<char*>(sbrk(0));
    void* const block = std::malloc(kGrowRequest);
    char* const after = static_cast<char*>(sbrk(0));
    std::free(block);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    if (block == nullptr || static_cast<std::size_t>(after - before) < kGrowRequest) {
        return false;
    }
    // The kernel puts huge pages wherever a whole one fits into the advised range; a system without
    // them ignores the advice.
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(start), reinterpret_cast<std::uintptr_t>(after) - start, MADV_HUGEPAGE);
    return true;
}

#else

bool reserveLoadingHeap() {
    return false;
}

#endif
