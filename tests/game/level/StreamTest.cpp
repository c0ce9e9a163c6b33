/*
 * Tests the byte streams that cooking writes to and reads from. MemoryWriteBuffer stores into a
 * block it takes from an NxUserAllocator, MemoryReadBuffer reads from a bare pointer, and
 * UserStream reads or stores through a C file. The allocator test classes either record every
 * request or refuse them all, so each growth step and each freed block can be checked exactly.
 * Failures end the program through assertions, and the death tests match on the assertion's
 * expression and source file. The round trips only work if values are read back in the order they
 * were stored, taking 1, 2, 4, 4 and 8 bytes for byte, word, dword, float and double.
 */
#include "Stream.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Hands out blocks from the C heap and records every request, so that growth can be checked exactly.
class RecordingAllocator : public NxUserAllocator {
public:
    using NxUserAllocator::malloc;
    // Size of each malloc request, in order; the growth test compares the whole sequence.
    std::vector<std::size_t> requests;
    // Each block given back, so the test can tell the old block was freed at growth and the last
    // one at destruction.
    std::vector<void*> freed;

    void* malloc(std::size_t size, NxMemoryType) override {
        requests.push_back(size);
        return std::malloc(size);
    }
    void free(void* memory) override {
        freed.push_back(memory);
        std::free(memory);
    }
};

// An allocator whose heap is exhausted.
class EmptyAllocator : public NxUserAllocator {
public:
    using NxUserAllocator::malloc;
    // Refusing every request makes the buffer's first store fail its assertion on the missing
    // block.
    void* malloc(std::size_t, NxMemoryType) override { return nullptr; }
    void free(void*) override {}
};

// Counts up from first, wrapping past 255 through the cast; for example, bytes(10, 200) gives 200
// to 209.
std::vector<NxU8> bytes(std::size_t count, NxU8 first) {
    std::vector<NxU8> result(count);
    for (std::size_t i = 0; i < count; ++i) {
        result[i] = static_cast<NxU8>(first + i);
    }
    return result;
}

// The block grows only when a store overflows it, each time to the new total plus 4096, keeping
// what was stored; the destructor gives the last block back.
TEST(MemoryWriteBuffer, GrowsToTheNewTotalPlus4096KeepingItsContents) {
    RecordingAllocator allocator;
    {
        MemoryWriteBuffer buffer(&allocator);
        buffer.storeByte(7);
        // A one-byte store into an empty buffer asks for 1 + 4096 = 4097 bytes.
        ASSERT_EQ(allocator.requests, std::vector<std::size_t>{4097});
        EXPECT_EQ(buffer.currentSize, 1u);
        EXPECT_EQ(buffer.maxSize, 4097u);

        const std::vector<NxU8> fill = bytes(4096, 1);
        // 1 + 4096 = 4097 bytes fills the block exactly, so there is no new request.
        buffer.storeBuffer(fill.data(), 4096);
        EXPECT_EQ(buffer.currentSize, 4097u);
        EXPECT_EQ(allocator.requests.size(), 1u) << "a store that fits keeps the block";

        // Kept before the growth so the test can check that this pointer is the one freed.
        const NxU8* firstBlock = buffer.data;
        // A word needs 4097 + 2 = 4099 bytes, more than maxSize 4097, so the block grows to 4099 +
        // 4096 = 8195 and the old bytes are kept.
        buffer.storeWord(0xBEEF);
        ASSERT_EQ(allocator.requests, (std::vector<std::size_t>{4097, 4099 + 4096}));
        EXPECT_EQ(buffer.maxSize, 4099u + 4096u);
        EXPECT_EQ(buffer.currentSize, 4099u);
        EXPECT_EQ(allocator.freed, std::vector<void*>{const_cast<NxU8*>(firstBlock)});
        EXPECT_EQ(buffer.data[0], 7);
        EXPECT_EQ(std::memcmp(buffer.data + 1, fill.data(), fill.size()), 0);
    }
    // The second free comes from the destructor at the end of the scope.
    EXPECT_EQ(allocator.freed.size(), 2u);
}

TEST(MemoryWriteBuffer, ZeroByteStoreAllocatesNothing) {
    RecordingAllocator allocator;
    MemoryWriteBuffer buffer(&allocator);
    const NxU8 unused = 0;
    // A zero-length store needs no room, so no block is made and data stays null.
    buffer.storeBuffer(&unused, 0);
    EXPECT_TRUE(allocator.requests.empty());
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.currentSize, 0u);
}

// What cooking writes comes back unchanged through a read buffer over the written bytes.
TEST(MemoryStreams, ValuesComeBackByteForByteInStoreOrder) {
    MemoryWriteBuffer out;
    const std::vector<NxU8> block = bytes(10, 200);
    out.storeByte(0xAB).storeWord(0x1234).storeDword(0xDEADBEEF).storeFloat(-2.5f).storeDouble(1e-300);
    out.storeBuffer(block.data(), static_cast<NxU32>(block.size()));
    out.storeFloat(0.1f);
    // 1 + 2 + 4 + 4 + 8 + 10 + 4 = 33 bytes.
    ASSERT_EQ(out.currentSize, 1u + 2 + 4 + 4 + 8 + 10 + 4);

    const std::vector<NxU8> before(out.data, out.data + out.currentSize);
    {
        // Only a pointer is given, no length; each read moves buffer forward, ending just past the
        // last stored byte.
        MemoryReadBuffer in(out.data);
        EXPECT_EQ(in.readByte(), 0xAB);
        EXPECT_EQ(in.readWord(), 0x1234);
        EXPECT_EQ(in.readDword(), 0xDEADBEEFu);
        EXPECT_EQ(in.readFloat(), -2.5f);
        EXPECT_EQ(in.readDouble(), 1e-300);
        std::vector<NxU8> back(block.size());
        in.readBuffer(back.data(), static_cast<NxU32>(back.size()));
        EXPECT_EQ(back, block);
        EXPECT_EQ(in.readFloat(), 0.1f);
        EXPECT_EQ(in.buffer, out.data + out.currentSize);
    }
    EXPECT_EQ(std::vector<NxU8>(out.data, out.data + out.currentSize), before) << "reading leaves the bytes";
}

using MemoryStreamsDeathTest = ::testing::Test;

TEST_F(MemoryStreamsDeathTest, AStoreWithoutABlockStopsTheProgram) {
    EmptyAllocator allocator;
    MemoryWriteBuffer buffer(&allocator);
    // The match names both the expression and Stream.cpp, so changing either breaks the test.
    EXPECT_DEATH(buffer.storeByte(1), "Assertion failed: block, file src/Stream.cpp");
}

// Each memory stream offers one direction; the other stops the program.
TEST_F(MemoryStreamsDeathTest, TheUnsupportedDirectionStopsTheProgram) {
    MemoryWriteBuffer out;
    const NxU8 data[8] = {};
    MemoryReadBuffer in(data);
    NxU8 sink[4];
    EXPECT_DEATH(out.readByte(), "Assertion failed: 0, file include/Stream.h");
    EXPECT_DEATH(out.readDouble(), "Assertion failed: 0, file include/Stream.h");
    EXPECT_DEATH(out.readBuffer(sink, 4), "Assertion failed: 0, file include/Stream.h");
    EXPECT_DEATH(in.storeDword(1), "Assertion failed: 0, file include/Stream.h");
    EXPECT_DEATH(in.storeBuffer(sink, 4), "Assertion failed: 0, file include/Stream.h");
}

TEST(UserStream, StoresAndReadsBackThroughAFile) {
    TempWorkingFolder scratch;
    const std::vector<NxU8> block = bytes(5, 1);
    {
        // false opens the file for storing and true for reading; the inner block ends the writer
        // before the reader opens the same file.
        UserStream out("cooked.bin", false);
        ASSERT_NE(out.fp, nullptr);
        out.storeByte(9).storeWord(0x4321).storeDword(77).storeFloat(3.25f).storeDouble(-0.5);
        out.storeBuffer(block.data(), static_cast<NxU32>(block.size()));
    }
    UserStream in("cooked.bin", true);
    EXPECT_EQ(in.readByte(), 9);
    EXPECT_EQ(in.readWord(), 0x4321);
    EXPECT_EQ(in.readDword(), 77u);
    EXPECT_EQ(in.readFloat(), 3.25f);
    EXPECT_EQ(in.readDouble(), -0.5);
    std::vector<NxU8> back(block.size());
    in.readBuffer(back.data(), static_cast<NxU32>(back.size()));
    EXPECT_EQ(back, block);
}

using UserStreamDeathTest = ::testing::Test;

// Reading past the end, or a zero-byte transfer (the C library counts no item), is a failure.
TEST_F(UserStreamDeathTest, AFailedReadOrStoreStopsTheProgram) {
    TempWorkingFolder scratch;
    writeFile("short.bin", "x");
    UserStream in("short.bin", true);
    EXPECT_EQ(in.readByte(), 'x');
    // The file holds one byte, so the second read runs past the end and fails the r check.
    EXPECT_DEATH(in.readByte(), "Assertion failed: r, file src/Stream.cpp");
    NxU8 sink = 0;
    EXPECT_DEATH(in.readBuffer(&sink, 0), "Assertion failed: w, file src/Stream.cpp");
    UserStream out("empty.bin", false);
    EXPECT_DEATH(out.storeBuffer(&sink, 0), "Assertion failed: w, file src/Stream.cpp");
}

// A stream over a file that could not be opened touches no handle: every read and store fails.
TEST_F(UserStreamDeathTest, AFileThatCouldNotBeOpenedFailsEveryReadAndStore) {
    TempWorkingFolder scratch;
    UserStream in("missing.bin", true);
    UserStream out("no-such-folder/cooked.bin", false);
    EXPECT_EQ(in.fp, nullptr);
    EXPECT_EQ(out.fp, nullptr);
    NxU8 sink = 0;
    // The checks differ by method: readDword checks r, readBuffer and storeFloat check w, and
    // storeWord checks ww.
    EXPECT_DEATH(in.readDword(), "Assertion failed: r, file src/Stream.cpp");
    EXPECT_DEATH(in.readBuffer(&sink, 1), "Assertion failed: w, file src/Stream.cpp");
    EXPECT_DEATH(out.storeWord(1), "Assertion failed: ww, file src/Stream.cpp");
    EXPECT_DEATH(out.storeFloat(1), "Assertion failed: w, file src/Stream.cpp");
}

} // namespace
