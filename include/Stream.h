#pragma once

#include "NxStream.h"

#include <cstdio>

// Cooked physics data kept in a file.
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

// Collects stored bytes in a block from the SDK allocator that grows to the new total plus 4096.
class MemoryWriteBuffer : public NxStream {
public:
    NxU32 currentSize;
    NxU32 maxSize;
    NxU8* data;

    MemoryWriteBuffer();
    ~MemoryWriteBuffer() override;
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
    NxStream& storeByte(NxU8 b) override;
    NxStream& storeWord(NxU16 w) override;
    NxStream& storeDword(NxU32 d) override;
    NxStream& storeFloat(NxF32 f) override;
    NxStream& storeDouble(NxF64 f) override;
    NxStream& storeBuffer(const void* buffer, NxU32 size) override;
};
