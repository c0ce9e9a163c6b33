#pragma once
// Truevision TGA images: the record that every TGA function works on, the result codes, and the
// single-pixel and descriptor helpers. Reading, writing and converting live in TgaRead.h, TgaWrite.h
// and TgaConvert.h.

#include <cstdint>

// The header fields of a TGA file and the three buffers that follow the header. Buffers come from the
// C allocator and belong to the record (tgaFree releases them), except the pixels that tgaInitImage
// points at, which stay the caller's.
struct TgaImage {
    uint8_t idLength;
    uint8_t colorMapType;
    uint8_t imageType;
    uint16_t colorMapOrigin;
    uint16_t colorMapLength;
    uint8_t colorMapDepth;
    uint16_t originX;
    uint16_t originY;
    uint16_t width;
    uint16_t height;
    uint8_t pixelDepth;
    uint8_t imageDescriptor;
    // idLength bytes, or null.
    uint8_t* imageId;
    // (colorMapOrigin + colorMapLength) entries, so that a pixel value selects the entry at its own
    // position; the entries below colorMapOrigin are zero.
    uint8_t* colorMapData;
    // width × height pixels, rows in the order imageDescriptor states.
    uint8_t* imageData;
};

// What TgaImage::imageType says the pixels are; each RLE form is its plain form plus 8.
enum TgaImageType {
    TGA_TYPE_NONE = 0,
    TGA_TYPE_COLOR_MAPPED = 1,
    TGA_TYPE_TRUE_COLOR = 2,
    TGA_TYPE_MONO = 3,
    TGA_TYPE_RLE_COLOR_MAPPED = 9,
    TGA_TYPE_RLE_TRUE_COLOR = 10,
    TGA_TYPE_RLE_MONO = 11,
};

// The fields of TgaImage::imageDescriptor.
enum TgaDescriptorBits {
    TGA_DESCRIPTOR_ALPHA_BITS = 0x0F,
    TGA_DESCRIPTOR_RIGHT_TO_LEFT = 0x10,
    TGA_DESCRIPTOR_TOP_TO_BOTTOM = 0x20,
};

// Every function that can fail returns one of these; tgaErrorText gives their texts.
enum TgaCode {
    TGA_OK = 0,
    TGA_OPEN_FAILED = 1,
    TGA_END_OF_FILE = 2,
    TGA_WRITE_FAILED = 3,
    TGA_BAD_COLOR_MAP_TYPE = 4,
    TGA_BAD_IMAGE_TYPE = 5,
    TGA_NO_IMAGE_DATA = 6,
    TGA_MISSING_COLOR_MAP = 7,
    TGA_EXTRA_COLOR_MAP = 8,
    TGA_EMPTY_COLOR_MAP = 9,
    TGA_BAD_COLOR_MAP_DEPTH = 10,
    TGA_ZERO_DIMENSIONS = 11,
    TGA_BAD_PIXEL_DEPTH = 12,
    // Also given for an image the module would have to hold at width × height × bits per pixel of
    // 2^31 or more: such images are refused when read and when a conversion would make them grow so far.
    TGA_OUT_OF_MEMORY = 13,
    TGA_NOT_COLOR_MAPPED = 14,
    TGA_CORRUPT_RLE = 15,
    TGA_INDEX_OUT_OF_RANGE = 16,
    TGA_IMAGE_IS_MONO = 17,
};

// Releases the three buffers where they are set and nulls them.
void tgaFree(TgaImage* image);
// The fixed text of a code; "unknown error code" for anything outside the table.
const char* tgaErrorText(int code);

// A record for the caller's own pixels: every field 0 except the size and depth, rows top to bottom.
void tgaInitImage(TgaImage* image, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth);

int tgaAlphaBits(const TgaImage* image);
int tgaIsRightToLeft(const TgaImage* image);
int tgaIsTopToBottom(const TgaImage* image);
int tgaIsColorMapped(const TgaImage* image);
int tgaIsRle(const TgaImage* image);
int tgaIsMono(const TgaImage* image);

// The pixel at column x, row y of the picture as seen from its top-left corner, whatever order the
// pixels are stored in; null outside the image.
uint8_t* tgaPixelAddress(TgaImage* image, uint16_t x, uint16_t y);

// One pixel's components; 16-bit fields come out as multiples of 8 (31 gives 248), 8-bit pixels as
// three equal components. A null component pointer is skipped. 0, or 12 for another depth.
int tgaUnpackPixel(const uint8_t* pixel, uint8_t pixelDepth, uint8_t* b, uint8_t* g, uint8_t* r, uint8_t* a);
// Stores one pixel of 16, 24 or 32 bits (12 for any other depth, 8 included).
int tgaPackPixel(uint8_t* pixel, uint8_t pixelDepth, uint8_t b, uint8_t g, uint8_t r, uint8_t a);
