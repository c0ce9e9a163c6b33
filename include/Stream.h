#pragma once

#include "NxStream.h"

#include <cstdio>

// Stops the program in every build type with an assertion-style report on stderr: the failed
// condition, the file and the line. Cooking cannot go on from a stream that lost bytes.
[[noreturn]] void streamFailure(const char* condition, const char* file, int line);

// A direction the stream does not offer.
#define STREAM_UNSUPPORTED() streamFailure("0", "include/Stream.h", __LINE__)

// Cooked physics data kept in a file. A read or store that fails, also on a file that could not be
// opened, stops the program with a report naming the failed condition.
class UserStream : public NxStream {
public:
    FILE* fp;

    UserStream(const char* fileName, bool load);
    ~UserStream() override;
    NxU8 readByte() const override;
    NxU16 readWord() const override;
    NxU32 readDword() const override;
    NxF32 readFloat() const override;
    NxF64 readDouble() const override;
    void readBuffer(void* buffer, NxU32 size) const override;
    NxStream& storeByte(NxU8 b) override;
    NxStream& storeWord(NxU16 w) override;
    NxStream& storeDword(NxU32 d) override;
    NxStream& storeFloat(NxF32 f) override;
    NxStream& storeDouble(NxF64 f) override;
    NxStream& storeBuffer(const void* buffer, NxU32 size) override;
};

// Collects stored bytes in a block that grows to the new total plus 4096. The blocks come from the SDK
// allocator, or from the allocator given; a store that gets no block stops the program.
class MemoryWriteBuffer : public NxStream {
public:
    NxU32 currentSize;
    NxU32 maxSize;
    NxU8* data;

    MemoryWriteBuffer();
    explicit MemoryWriteBuffer(NxUserAllocator* blockAllocator);
    ~MemoryWriteBuffer() override;
    NxU8 readByte() const override { STREAM_UNSUPPORTED(); }
    NxU16 readWord() const override { STREAM_UNSUPPORTED(); }
    NxU32 readDword() const override { STREAM_UNSUPPORTED(); }
    NxF32 readFloat() const override { STREAM_UNSUPPORTED(); }
    NxF64 readDouble() const override { STREAM_UNSUPPORTED(); }
    void readBuffer(void*, NxU32) const override { STREAM_UNSUPPORTED(); }
    NxStream& storeByte(NxU8 b) override;
    NxStream& storeWord(NxU16 w) override;
    NxStream& storeDword(NxU32 d) override;
    NxStream& storeFloat(NxF32 f) override;
    NxStream& storeDouble(NxF64 f) override;
    NxStream& storeBuffer(const void* buffer, NxU32 size) override;

private:
    NxUserAllocator* allocator;

    void grow(NxU32 needed);
};

// Reads in place from bytes its caller owns; it checks no bounds.
class MemoryReadBuffer : public NxStream {
public:
    mutable const NxU8* buffer;

    explicit MemoryReadBuffer(const NxU8* data);
    ~MemoryReadBuffer() override;
    NxU8 readByte() const override;
    NxU16 readWord() const override;
    NxU32 readDword() const override;
    NxF32 readFloat() const override;
    NxF64 readDouble() const override;
    void readBuffer(void* buffer, NxU32 size) const override;
    NxStream& storeByte(NxU8) override { STREAM_UNSUPPORTED(); }
    NxStream& storeWord(NxU16) override { STREAM_UNSUPPORTED(); }
    NxStream& storeDword(NxU32) override { STREAM_UNSUPPORTED(); }
    NxStream& storeFloat(NxF32) override { STREAM_UNSUPPORTED(); }
    NxStream& storeDouble(NxF64) override { STREAM_UNSUPPORTED(); }
    NxStream& storeBuffer(const void*, NxU32) override { STREAM_UNSUPPORTED(); }
};
