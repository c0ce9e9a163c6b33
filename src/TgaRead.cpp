/*
 * Loads a TGA file into a TgaImage: the 18-byte header is read and checked field by field, then
 * the body in file order. The body is the image id, the colour map and the pixels, each in its own
 * heap buffer. Pixels are read straight in or, for RLE types, decoded packet by packet into a
 * zeroed buffer. tgaReadFile clears the three buffer pointers first and frees whatever was
 * allocated when any step fails, so a failed read leaves no buffers behind.
 */
#include "TgaRead.h"

#include "TgaLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool readBytes(FILE* file, uint8_t* data, size_t count) {
    return std::fread(data, 1, count, file) == count;
}

bool readByte(FILE* file, uint8_t* value) {
    return readBytes(file, value, 1);
}

// Header words are little-endian, low byte first.
bool readWord(FILE* file, uint16_t* value) {
    uint8_t bytes[2];
    if (!readBytes(file, bytes, 2)) {
        return false;
    }
    *value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

// Steps through the 18 header bytes, checking each field as soon as it, and what it depends on, is in.
int readHeader(TgaImage* image, FILE* file) {
    if (!readByte(file, &image->idLength) || !readByte(file, &image->colorMapType)) {
        return TGA_END_OF_FILE;
    }
    if (int code = tgaCheckColorMapType(image)) {
        return code;
    }
    if (!readByte(file, &image->imageType)) {
        return TGA_END_OF_FILE;
    }
    if (int code = tgaCheckImageType(image)) {
        return code;
    }
    if (int code = tgaCheckColorMapPresence(image)) {
        return code;
    }
    if (!readWord(file, &image->colorMapOrigin) || !readWord(file, &image->colorMapLength) ||
        !readByte(file, &image->colorMapDepth)) {
        return TGA_END_OF_FILE;
    }
    if (int code = tgaCheckColorMap(image)) {
        return code;
    }
    if (!readWord(file, &image->originX) || !readWord(file, &image->originY) ||
        !readWord(file, &image->width) || !readWord(file, &image->height)) {
        return TGA_END_OF_FILE;
    }
    if (int code = tgaCheckDimensions(image)) {
        return code;
    }
    if (!readByte(file, &image->pixelDepth)) {
        return TGA_END_OF_FILE;
    }
    if (int code = tgaCheckPixelDepth(image)) {
        return code;
    }
    return readByte(file, &image->imageDescriptor) ? TGA_OK : TGA_END_OF_FILE;
}

int allocateZeroed(uint8_t** buffer, size_t count) {
    *buffer = static_cast<uint8_t*>(std::calloc(count, 1));
    return *buffer ? TGA_OK : TGA_OUT_OF_MEMORY;
}

// Allocates a zero-filled buffer of count bytes and fills its part from offset on from the file.
int readBuffer(FILE* file, uint8_t** buffer, size_t count, size_t offset) {
    if (int code = allocateZeroed(buffer, count)) {
        return code;
    }
    return readBytes(file, *buffer + offset, count - offset) ? TGA_OK : TGA_END_OF_FILE;
}

// The buffer holds start bytes of zeros ahead of the stored entries, so entry v sits at v × entry
// size. For example, origin 2 and length 10 at 24 bits give start 6 and a 36-byte buffer filled
// from byte 6 on.
int readColorMap(TgaImage* image, FILE* file) {
    const size_t start = tgaColorMapStart(image);
    return readBuffer(file, &image->colorMapData, start + tgaColorMapStoredBytes(image), start);
}

// An image whose bit count reaches 2^31 is refused as out of memory. For example, 640 × 480 at 24
// bits is 7,372,800 bits and 921,600 bytes.
int readPixels(TgaImage* image, FILE* file) {
    if (!tgaFitsSizeLimit(image, image->pixelDepth)) {
        return TGA_OUT_OF_MEMORY;
    }
    const size_t bytes = tgaPixelCount(image) * tgaBytesPerPixel(image->pixelDepth);
    if (!tgaIsRle(image)) {
        return readBuffer(file, &image->imageData, bytes, 0);
    }
    // Pixels that the packets do not reach stay zero.
    if (int code = allocateZeroed(&image->imageData, bytes)) {
        return code;
    }
    return tgaDecodeRle(image, file);
}

// Reads in file order, and each buffer is read only when the header says it is present.
int readBody(TgaImage* image, FILE* file) {
    if (image->idLength > 0) {
        if (int code = readBuffer(file, &image->imageId, image->idLength, 0)) {
            return code;
        }
    }
    if (image->colorMapType == 1) {
        if (int code = readColorMap(image, file)) {
            return code;
        }
    }
    return readPixels(image, file);
}

// A run packet: one pixel value stands for count pixels.
int decodeRun(FILE* file, uint8_t* out, size_t pixelSize, size_t count, size_t room) {
    // Four bytes hold the largest, 32-bit, pixel.
    uint8_t pixel[4];
    if (!readBytes(file, pixel, pixelSize)) {
        return TGA_END_OF_FILE;
    }
    // Writes only the pixels that fit before reporting an overlong run: room 3 and count 5 fill
    // three pixels, then give TGA_CORRUPT_RLE.
    for (size_t i = 0; i < std::min(count, room); ++i) {
        std::memcpy(out + i * pixelSize, pixel, pixelSize);
    }
    return count > room ? TGA_CORRUPT_RLE : TGA_OK;
}

// A raw packet: count pixel values follow.
int decodeRaw(FILE* file, uint8_t* out, size_t pixelSize, size_t count, size_t room) {
    // An overlong raw packet is refused before any of it is read.
    if (count > room) {
        return TGA_CORRUPT_RLE;
    }
    return readBytes(file, out, count * pixelSize) ? TGA_OK : TGA_END_OF_FILE;
}

} // namespace

int tgaRead(TgaImage* image, const char* fileName) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        return TGA_OPEN_FAILED;
    }
    const int code = tgaReadFile(image, file);
    std::fclose(file);
    return code;
}

// Clearing the pointers first lets tgaFree, on failure, free only what this read allocated, since
// free ignores null.
int tgaReadFile(TgaImage* image, FILE* file) {
    image->imageId = nullptr;
    image->colorMapData = nullptr;
    image->imageData = nullptr;
    int code = readHeader(image, file);
    if (code == TGA_OK) {
        code = readBody(image, file);
    }
    if (code != TGA_OK) {
        tgaFree(image);
    }
    return code;
}

// Each header byte's low seven bits give the count less one, so a packet covers 1 to 128 pixels;
// 0x85 is a run of 6. Since packets past room are refused, stored never passes total.
int tgaDecodeRle(TgaImage* image, FILE* file) {
    const size_t total = tgaPixelCount(image);
    const size_t pixelSize = tgaBytesPerPixel(image->pixelDepth);
    size_t stored = 0;
    while (stored < total) {
        const int header = std::fgetc(file);
        // Data may end between packets, leaving the rest of the pixels zero; a failing read may not.
        if (header == EOF) {
            return std::ferror(file) ? TGA_END_OF_FILE : TGA_OK;
        }
        const size_t count = (header & TGA_PACKET_COUNT) + 1u;
        uint8_t* out = image->imageData + stored * pixelSize;
        const size_t room = total - stored;
        const int code = (header & TGA_PACKET_RUN) ? decodeRun(file, out, pixelSize, count, room)
                                                   : decodeRaw(file, out, pixelSize, count, room);
        if (code != TGA_OK) {
            return code;
        }
        stored += count;
    }
    return TGA_OK;
}
