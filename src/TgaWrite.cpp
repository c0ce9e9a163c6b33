/*
 * Writes a TgaImage as a TGA file: the header goes out field by field with the same checks the
 * reader makes, then the image id, the stored colour map entries, the pixels and a fixed 26-byte
 * footer. Uncompressed images write their pixel buffer as is. RLE types are encoded row by row,
 * each row split into run and raw packets of at most 128 pixels. tgaWrite wraps tgaWriteFile with
 * opening and closing the file. The tgaWrite* helpers build an image around a caller's buffer
 * through tgaInitImage before writing it.
 */
#include "TgaWrite.h"

#include "TgaConvert.h"
#include "TgaLayout.h"

#include <cstring>

namespace {

// No extension area, no developer directory, then the TGA 2.0 signature with its terminating 0.
const uint8_t kFooter[26] = {0,   0,   0,   0,   0,   0,   0,   0,   'T', 'R', 'U', 'E', 'V',
                             'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};

bool writeBytes(FILE* file, const uint8_t* data, size_t count) {
    return std::fwrite(data, 1, count, file) == count;
}

bool writeByte(FILE* file, uint8_t value) {
    return writeBytes(file, &value, 1);
}

// Little-endian, low byte first, as the reader expects.
bool writeWord(FILE* file, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    return writeBytes(file, bytes, 2);
}

// The header goes out field by field, each check made just before the first field it guards.
int writeHeader(FILE* file, const TgaImage* image) {
    if (!writeByte(file, image->idLength)) {
        return TGA_WRITE_FAILED;
    }
    // When a check fails, the bytes before it are already in the file; only the return code
    // reports the failure.
    if (int code = tgaCheckColorMapType(image)) {
        return code;
    }
    if (!writeByte(file, image->colorMapType)) {
        return TGA_WRITE_FAILED;
    }
    if (int code = tgaCheckImageType(image)) {
        return code;
    }
    if (!writeByte(file, image->imageType)) {
        return TGA_WRITE_FAILED;
    }
    if (int code = tgaCheckColorMapPresence(image)) {
        return code;
    }
    if (int code = tgaCheckColorMap(image)) {
        return code;
    }
    if (!writeWord(file, image->colorMapOrigin) || !writeWord(file, image->colorMapLength) ||
        !writeByte(file, image->colorMapDepth) || !writeWord(file, image->originX) ||
        !writeWord(file, image->originY)) {
        return TGA_WRITE_FAILED;
    }
    if (int code = tgaCheckDimensions(image)) {
        return code;
    }
    if (!writeWord(file, image->width) || !writeWord(file, image->height)) {
        return TGA_WRITE_FAILED;
    }
    if (int code = tgaCheckPixelDepth(image)) {
        return code;
    }
    if (!writeByte(file, image->pixelDepth) || !writeByte(file, image->imageDescriptor)) {
        return TGA_WRITE_FAILED;
    }
    return TGA_OK;
}

// Encoding each row on its own means no packet spans two rows; rows go out in buffer order.
int writeRleRows(FILE* file, const TgaImage* image) {
    const size_t rowBytes = static_cast<size_t>(image->width) * tgaBytesPerPixel(image->pixelDepth);
    for (size_t y = 0; y < image->height; ++y) {
        if (int code = tgaWriteRleRow(file, image, image->imageData + y * rowBytes)) {
            return code;
        }
    }
    return TGA_OK;
}

int writePixels(FILE* file, const TgaImage* image) {
    if (tgaIsRle(image)) {
        return writeRleRows(file, image);
    }
    const size_t bytes = tgaPixelCount(image) * tgaBytesPerPixel(image->pixelDepth);
    return writeBytes(file, image->imageData, bytes) ? TGA_OK : TGA_WRITE_FAILED;
}

int writeBody(FILE* file, const TgaImage* image) {
    if (image->idLength > 0 && !writeBytes(file, image->imageId, image->idLength)) {
        return TGA_WRITE_FAILED;
    }
    // Only the stored entries, from tgaColorMapStart on, are written, matching the reader's layout
    // with zeros ahead of them.
    if (image->colorMapType == 1 &&
        !writeBytes(file, image->colorMapData + tgaColorMapStart(image), tgaColorMapStoredBytes(image))) {
        return TGA_WRITE_FAILED;
    }
    if (int code = writePixels(file, image)) {
        return code;
    }
    return writeBytes(file, kFooter, sizeof kFooter) ? TGA_OK : TGA_WRITE_FAILED;
}

bool samePixels(const uint8_t* row, size_t x1, size_t x2, size_t bytesPerPixel) {
    return std::memcmp(row + x1 * bytesPerPixel, row + x2 * bytesPerPixel, bytesPerPixel) == 0;
}

// Whether the packet at x, already length pixels long, takes the pixel at x + length too.
bool packetTakesNext(const uint8_t* row, size_t x, size_t length, uint16_t width, uint8_t bytesPerPixel,
                     int run) {
    // A run grows while the next pixel equals its first one; a raw packet grows until the next
    // pixel would begin a run.
    if (run) {
        return samePixels(row, x + length, x, bytesPerPixel);
    }
    return !tgaIsRunPacket(row, static_cast<uint16_t>(x + length), width, bytesPerPixel);
}

int writeNewImage(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth,
                  uint8_t imageType, bool redFirst) {
    TgaImage image;
    // tgaInitImage marks rows top to bottom, so the buffer's first row is the picture's top.
    tgaInitImage(&image, data, width, height, pixelDepth);
    if (redFirst) {
        tgaSwapRedBlue(&image);
    }
    image.imageType = imageType;
    return tgaWrite(fileName, &image);
}

} // namespace

int tgaWrite(const char* fileName, const TgaImage* image) {
    FILE* file = std::fopen(fileName, "wb");
    if (!file) {
        return TGA_OPEN_FAILED;
    }
    const int code = tgaWriteFile(file, image);
    // Buffered bytes only reach the disk here, so a full disk may only show now.
    const bool closed = std::fclose(file) == 0;
    // A close failure turns success into TGA_WRITE_FAILED, while an earlier error code is kept.
    return code == TGA_OK && !closed ? TGA_WRITE_FAILED : code;
}

int tgaWriteFile(FILE* file, const TgaImage* image) {
    if (int code = writeHeader(file, image)) {
        return code;
    }
    return writeBody(file, image);
}

int tgaWriteRleRow(FILE* file, const TgaImage* image, const uint8_t* row) {
    const uint8_t bytesPerPixel = static_cast<uint8_t>(tgaBytesPerPixel(image->pixelDepth));
    for (uint16_t x = 0; x < image->width;) {
        const int run = tgaIsRunPacket(row, x, image->width, bytesPerPixel);
        const uint8_t length = tgaPacketLength(row, x, image->width, bytesPerPixel, run);
        // The low seven bits hold the length less one and the top bit marks a run. A run of 5
        // gives 0x84 followed by one pixel; a raw packet of 5 gives 0x04 followed by five.
        const uint8_t header = static_cast<uint8_t>((length - 1) | (run ? TGA_PACKET_RUN : 0));
        const size_t pixels = run ? 1 : length;
        if (!writeByte(file, header) || !writeBytes(file, row + x * bytesPerPixel, pixels * bytesPerPixel)) {
            return TGA_WRITE_FAILED;
        }
        // x + length never passes width, so the 16-bit x cannot wrap.
        x = static_cast<uint16_t>(x + length);
    }
    return TGA_OK;
}

int tgaIsRunPacket(const uint8_t* row, uint16_t x, uint16_t width, uint8_t bytesPerPixel) {
    if (x + 1 >= width || !samePixels(row, x, x + 1u, bytesPerPixel)) {
        return 0;
    }
    // A two-pixel run pays off only for pixels wider than one byte. At 3 bytes it costs 4 bytes
    // against 6 raw, while at 1 byte it costs 2, as much as inside a raw packet, so 8-bit pixels
    // need three equal.
    if (bytesPerPixel > 1) {
        return 1;
    }
    return x + 2 < width && samePixels(row, x + 2u, x + 1u, bytesPerPixel);
}

uint8_t tgaPacketLength(const uint8_t* row, uint16_t x, uint16_t width, uint8_t bytesPerPixel, int run) {
    // The last pixel of a row forms a one-pixel packet, and two remaining pixels always go
    // together.
    if (x + 1 >= width) {
        return 1;
    }
    if (x + 2 == width) {
        return 2;
    }
    size_t length = 2;
    // 128 is the most that a 7-bit count, stored less one, can express.
    while (x + length < width && length < 128 && packetTakesNext(row, x, length, width, bytesPerPixel, run)) {
        ++length;
    }
    return static_cast<uint8_t>(length);
}

// The mono writers store 8-bit grey. The Rgb writers call tgaSwapRedBlue on the image first, and
// the Bgr writers write the bytes as given.
int tgaWriteMono(const char* fileName, uint8_t* data, uint16_t width, uint16_t height) {
    return writeNewImage(fileName, data, width, height, 8, TGA_TYPE_MONO, false);
}

int tgaWriteMonoRle(const char* fileName, uint8_t* data, uint16_t width, uint16_t height) {
    return writeNewImage(fileName, data, width, height, 8, TGA_TYPE_RLE_MONO, false);
}

int tgaWriteBgr(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth) {
    return writeNewImage(fileName, data, width, height, pixelDepth, TGA_TYPE_TRUE_COLOR, false);
}

int tgaWriteBgrRle(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth) {
    return writeNewImage(fileName, data, width, height, pixelDepth, TGA_TYPE_RLE_TRUE_COLOR, false);
}

int tgaWriteRgb(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth) {
    return writeNewImage(fileName, data, width, height, pixelDepth, TGA_TYPE_TRUE_COLOR, true);
}

int tgaWriteRgbRle(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth) {
    return writeNewImage(fileName, data, width, height, pixelDepth, TGA_TYPE_RLE_TRUE_COLOR, true);
}
