/*
 * Frees, describes and addresses TgaImage values for both the reader and the writer. It turns
 * error codes into text, wraps a caller's buffer as an image and decodes the image-type and
 * descriptor bits. It also finds a pixel's bytes and converts one pixel between its stored bytes
 * and b, g, r, a components. Addressing honours the right-to-left and top-to-bottom flags, so
 * callers use picture coordinates.
 */
#include "TgaImage.h"

#include "TgaLayout.h"

#include <cstdlib>

namespace {

// Indexed directly by error code, so the entries must follow the numbering of the codes, with
// entry 0 for success.
const char* const kCodeTexts[] = {
    "no error",
    "error opening file",
    "premature end of file",
    "error writing to file",
    "invalid color map type",
    "invalid image type",
    "no image data included",
    "color-mapped image without color map",
    "non-color-mapped image with extraneous color map",
    "color map has zero length",
    "invalid color map depth",
    "the image dimensions are zero",
    "invalid pixel depth",
    "out of memory",
    "image is not color mapped",
    "RLE data is corrupt",
    "color map index out of range",
    "image is mono",
};

const int kCodeCount = sizeof(kCodeTexts) / sizeof(kCodeTexts[0]);

void setIfWanted(uint8_t* component, uint8_t value) {
    if (component) {
        *component = value;
    }
}

// A 16-bit pixel's 5-bit field, widened to 8 bits.
uint8_t fiveBitField(unsigned word, int shift) {
    // Scales 0..31 by 8, so a full field gives 248, not 255.
    return static_cast<uint8_t>(((word >> shift) & 0x1F) * 8);
}

} // namespace

// The pointers are nulled after freeing, so a second call passes only null to free.
void tgaFree(TgaImage* image) {
    std::free(image->imageId);
    std::free(image->colorMapData);
    std::free(image->imageData);
    image->imageId = nullptr;
    image->colorMapData = nullptr;
    image->imageData = nullptr;
}

const char* tgaErrorText(int code) {
    if (code < 0 || code >= kCodeCount) {
        return "unknown error code";
    }
    return kCodeTexts[code];
}

// Zeroes every other field, marks rows as stored top to bottom and keeps the caller's pointer as
// imageData.
void tgaInitImage(TgaImage* image, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth) {
    *image = TgaImage{};
    image->width = width;
    image->height = height;
    image->pixelDepth = pixelDepth;
    image->imageDescriptor = TGA_DESCRIPTOR_TOP_TO_BOTTOM;
    image->imageData = data;
}

int tgaAlphaBits(const TgaImage* image) {
    return image->imageDescriptor & TGA_DESCRIPTOR_ALPHA_BITS;
}

int tgaIsRightToLeft(const TgaImage* image) {
    return (image->imageDescriptor & TGA_DESCRIPTOR_RIGHT_TO_LEFT) != 0;
}

int tgaIsTopToBottom(const TgaImage* image) {
    return (image->imageDescriptor & TGA_DESCRIPTOR_TOP_TO_BOTTOM) != 0;
}

int tgaIsColorMapped(const TgaImage* image) {
    return image->imageType == TGA_TYPE_COLOR_MAPPED || image->imageType == TGA_TYPE_RLE_COLOR_MAPPED;
}

int tgaIsRle(const TgaImage* image) {
    return image->imageType == TGA_TYPE_RLE_COLOR_MAPPED || image->imageType == TGA_TYPE_RLE_TRUE_COLOR ||
           image->imageType == TGA_TYPE_RLE_MONO;
}

int tgaIsMono(const TgaImage* image) {
    return image->imageType == TGA_TYPE_MONO || image->imageType == TGA_TYPE_RLE_MONO;
}

// Returns null outside the image. Otherwise picture coordinates map to storage order: at width 4
// right-to-left, x 0 lands in column 3, and at height 3 bottom-to-top, y 0 lands in row 2.
uint8_t* tgaPixelAddress(TgaImage* image, uint16_t x, uint16_t y) {
    if (x >= image->width || y >= image->height) {
        return nullptr;
    }
    const size_t column = tgaIsRightToLeft(image) ? image->width - 1u - x : x;
    const size_t row = tgaIsTopToBottom(image) ? y : image->height - 1u - y;
    return image->imageData + (row * image->width + column) * tgaBytesPerPixel(image->pixelDepth);
}

// Null out-pointers are skipped. 8-bit grey fills b, g and r, and alpha is 0 without an alpha
// channel. A 16-bit little-endian word holds blue in bits 0–4, green in 5–9, red in 10–14 and
// alpha in bit 15.
int tgaUnpackPixel(const uint8_t* pixel, uint8_t pixelDepth, uint8_t* b, uint8_t* g, uint8_t* r, uint8_t* a) {
    switch (pixelDepth) {
    case 8:
        setIfWanted(b, pixel[0]);
        setIfWanted(g, pixel[0]);
        setIfWanted(r, pixel[0]);
        setIfWanted(a, 0);
        return TGA_OK;
    case 16: {
        const unsigned word = pixel[0] | pixel[1] << 8;
        setIfWanted(b, fiveBitField(word, 0));
        setIfWanted(g, fiveBitField(word, 5));
        setIfWanted(r, fiveBitField(word, 10));
        setIfWanted(a, (word & 0x8000) ? 255 : 0);
        return TGA_OK;
    }
    case 24:
    case 32:
        setIfWanted(b, pixel[0]);
        setIfWanted(g, pixel[1]);
        setIfWanted(r, pixel[2]);
        setIfWanted(a, pixelDepth == 32 ? pixel[3] : 0);
        return TGA_OK;
    default:
        return TGA_BAD_PIXEL_DEPTH;
    }
}

// There is no 8-bit case, so grey depth returns TGA_BAD_PIXEL_DEPTH. At 16 bits each component
// keeps its top five bits, and bit 15 is set when a exceeds 127, so white with alpha 200 packs to
// 0xFFFF.
int tgaPackPixel(uint8_t* pixel, uint8_t pixelDepth, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    switch (pixelDepth) {
    case 16: {
        const unsigned word = (b >> 3) | (g >> 3) << 5 | (r >> 3) << 10 | (a > 127 ? 0x8000 : 0);
        pixel[0] = static_cast<uint8_t>(word & 0xFF);
        pixel[1] = static_cast<uint8_t>(word >> 8);
        return TGA_OK;
    }
    case 32:
        pixel[3] = a;
        [[fallthrough]];
    case 24:
        pixel[0] = b;
        pixel[1] = g;
        pixel[2] = r;
        return TGA_OK;
    default:
        return TGA_BAD_PIXEL_DEPTH;
    }
}
