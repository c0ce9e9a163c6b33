/*
 * Default allocator over malloc and free; NxGetPhysicsSDKAllocator returns one static instance
 * shared by all callers.
 */
#include "NxFoundation.h"

#include <cstdlib>

void* NxUserAllocatorDefault::malloc(std::size_t size, NxMemoryType) {
    return std::malloc(size);
}

void NxUserAllocatorDefault::free(void* memory) {
    std::free(memory);
}

NxUserAllocator* NxGetPhysicsSDKAllocator() {
    static NxUserAllocatorDefault allocator;
    return &allocator;
}
