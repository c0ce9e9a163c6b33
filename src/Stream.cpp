/*
 * Provides NxStream implementations for physics data. UserStream reads and writes whole items in
 * host byte order on a file opened in binary mode. MemoryWriteBuffer appends into a block it grows
 * through an NxUserAllocator, and MemoryReadBuffer reads from a pointer it advances. A failed file
 * read or write, a capacity that would pass 32 bits or a failed allocation goes to streamFailure,
 * which prints an assertion message and aborts, so no read returns a value after a failure.
 */
#include "Stream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kSource = "src/Stream.cpp";
// Room a write buffer keeps beyond its contents after each growth.
constexpr NxU32 kGrowth = 4096;

// Evaluates ok once; when it is false, reports the condition text and the macro's line, then
// aborts.
#define STREAM_CHECK(ok, condition) ((ok) ? (void)0 : streamFailure(condition, kSource, __LINE__))

// One item of size bytes; a stream whose file could not be opened reads and writes nothing.
bool readItem(FILE* fp, void* out, std::size_t size) {
    return fp != nullptr && std::fread(out, size, 1, fp) == 1;
}

bool writeItem(FILE* fp, const void* in, std::size_t size) {
    return fp != nullptr && std::fwrite(in, size, 1, fp) == 1;
}

// line comes from the public reader, so the message points at the method that was called; value is
// zeroed but never returned after a failed read.
template <typename T>
T readFileValue(FILE* fp, int line) {
    T value{};
    if (!readItem(fp, &value, sizeof value)) {
        streamFailure("r", kSource, line);
    }
    return value;
}

template <typename T>
void storeFileValue(FILE* fp, T value, const char* condition, int line) {
    if (!writeItem(fp, &value, sizeof value)) {
        streamFailure(condition, kSource, line);
    }
}

// memcpy reads from any alignment, and position moves past the value, so consecutive calls read
// consecutive fields.
template <typename T>
T readMemoryValue(const NxU8*& position) {
    T value;
    std::memcpy(&value, position, sizeof value);
    position += sizeof value;
    return value;
}

} // namespace

// Never returns: abort ends the process after stderr is flushed.
void streamFailure(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

// ---- UserStream --------------------------------------------------------------------------------

UserStream::UserStream(const char* fileName, bool load) : fp(std::fopen(fileName, load ? "rb" : "wb")) {}

UserStream::~UserStream() {
    if (fp) {
        std::fclose(fp);
    }
}

// A file that failed to open makes every read and write abort, since readItem and writeItem fail
// on a null fp.
NxU8 UserStream::readByte() const {
    return readFileValue<NxU8>(fp, __LINE__);
}

NxU16 UserStream::readWord() const {
    return readFileValue<NxU16>(fp, __LINE__);
}

NxU32 UserStream::readDword() const {
    return readFileValue<NxU32>(fp, __LINE__);
}

NxF32 UserStream::readFloat() const {
    return readFileValue<NxF32>(fp, __LINE__);
}

NxF64 UserStream::readDouble() const {
    return readFileValue<NxF64>(fp, __LINE__);
}

void UserStream::readBuffer(void* buffer, NxU32 size) const {
    STREAM_CHECK(readItem(fp, buffer, size), "w");
}

NxStream& UserStream::storeByte(NxU8 b) {
    storeFileValue(fp, b, "w", __LINE__);
    return *this;
}

NxStream& UserStream::storeWord(NxU16 w) {
    storeFileValue(fp, w, "ww", __LINE__);
    return *this;
}

NxStream& UserStream::storeDword(NxU32 d) {
    storeFileValue(fp, d, "w", __LINE__);
    return *this;
}

NxStream& UserStream::storeFloat(NxF32 f) {
    storeFileValue(fp, f, "w", __LINE__);
    return *this;
}

NxStream& UserStream::storeDouble(NxF64 f) {
    storeFileValue(fp, f, "w", __LINE__);
    return *this;
}

NxStream& UserStream::storeBuffer(const void* buffer, NxU32 size) {
    STREAM_CHECK(writeItem(fp, buffer, size), "w");
    return *this;
}

// ---- MemoryWriteBuffer -------------------------------------------------------------------------

MemoryWriteBuffer::MemoryWriteBuffer() : MemoryWriteBuffer(NxGetPhysicsSDKAllocator()) {}

// Starts with no block; the first non-empty store allocates it.
MemoryWriteBuffer::MemoryWriteBuffer(NxUserAllocator* blockAllocator)
    : currentSize(0), maxSize(0), data(nullptr), allocator(blockAllocator) {}

MemoryWriteBuffer::~MemoryWriteBuffer() {
    allocator->free(data);
}

NxStream& MemoryWriteBuffer::storeByte(NxU8 b) {
    return storeBuffer(&b, sizeof b);
}

NxStream& MemoryWriteBuffer::storeWord(NxU16 w) {
    return storeBuffer(&w, sizeof w);
}

NxStream& MemoryWriteBuffer::storeDword(NxU32 d) {
    return storeBuffer(&d, sizeof d);
}

NxStream& MemoryWriteBuffer::storeFloat(NxF32 f) {
    return storeBuffer(&f, sizeof f);
}

NxStream& MemoryWriteBuffer::storeDouble(NxF64 f) {
    return storeBuffer(&f, sizeof f);
}

NxStream& MemoryWriteBuffer::storeBuffer(const void* buffer, NxU32 size) {
    // An empty store touches nothing, so a buffer given only empty stores never allocates.
    if (size == 0) {
        return *this;
    }
    // The capacity is a 32-bit count: a total that would wrap it cannot be stored.
    STREAM_CHECK(size <= UINT32_MAX - kGrowth - currentSize, "currentSize + size + 4096 <= 0xFFFFFFFF");
    // E.g. with currentSize 100 the check allows size up to UINT32_MAX - 4196, so needed plus the
    // growth below cannot wrap.
    const NxU32 needed = currentSize + size;
    if (needed > maxSize) {
        grow(needed);
    }
    std::memcpy(data + currentSize, buffer, size);
    currentSize = needed;
    return *this;
}

void MemoryWriteBuffer::grow(NxU32 needed) {
    // E.g. needed 10 gives a 4106-byte block, so stores up to that total need no further
    // allocation.
    const NxU32 newSize = needed + kGrowth;
    NxU8* block = static_cast<NxU8*>(allocator->malloc(newSize, 0));
    STREAM_CHECK(block != nullptr, "block");
    // Only the currentSize bytes in use are copied; the first growth has nothing to copy.
    if (data) {
        std::memcpy(block, data, currentSize);
        allocator->free(data);
    }
    data = block;
    maxSize = newSize;
}

// ---- MemoryReadBuffer --------------------------------------------------------------------------

MemoryReadBuffer::MemoryReadBuffer(const NxU8* data) : buffer(data) {}

MemoryReadBuffer::~MemoryReadBuffer() {}

// Each read moves buffer on by the item's size: a byte read and then a dword read take bytes 0 and
// 1 to 4.
NxU8 MemoryReadBuffer::readByte() const {
    return readMemoryValue<NxU8>(buffer);
}

NxU16 MemoryReadBuffer::readWord() const {
    return readMemoryValue<NxU16>(buffer);
}

NxU32 MemoryReadBuffer::readDword() const {
    return readMemoryValue<NxU32>(buffer);
}

NxF32 MemoryReadBuffer::readFloat() const {
    return readMemoryValue<NxF32>(buffer);
}

NxF64 MemoryReadBuffer::readDouble() const {
    return readMemoryValue<NxF64>(buffer);
}

void MemoryReadBuffer::readBuffer(void* out, NxU32 size) const {
    if (size == 0) {
        return;
    }
    std::memcpy(out, buffer, size);
    buffer += size;
}
