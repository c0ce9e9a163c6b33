#include "LoadingHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>

namespace {

// A sanitizer's allocator replaces the C library's, and with it the heap there would be to reserve.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLibraryHeap = false;
#else
constexpr bool kLibraryHeap = true;
#endif

// The "THPeligible" value of the mapping that holds the address, -1 when there is none.
int hugePageEligibility(const void* address) {
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream header(line);
        if (header >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= target && target < end;
        } else if (inside && line.rfind("THPeligible:", 0) == 0) {
            return std::stoi(line.substr(12));
        }
    }
    return -1;
}

bool hugePagesOffered() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    return std::getline(setting, text) && text.find("[never]") == std::string::npos;
}

TEST(LoadingHeap, ModelSizedBuffersComeFromTheReserveAndStayThereWhenFreed) {
    ASSERT_EQ(reserveLoadingHeap(), kLibraryHeap);
    if (!kLibraryHeap) {
        return;
    }
    const struct mallinfo2 before = mallinfo2();
    // The size of the terrain's model file, read whole.
    const std::size_t fileSize = std::size_t(3) << 20;
    char* file = static_cast<char*>(std::malloc(fileSize));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd) << "the buffer got a mapping of its own";
    EXPECT_EQ(mallinfo2().arena, before.arena) << "the heap grew beyond the reserve";
    if (hugePagesOffered()) {
        EXPECT_EQ(hugePageEligibility(file + fileSize / 2), 1);
    }
    std::free(file);
    EXPECT_EQ(mallinfo2().arena, before.arena) << "freeing the buffer handed the reserve back";
}

} // namespace
