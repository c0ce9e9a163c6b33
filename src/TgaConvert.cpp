/*
 * Transforms a loaded TgaImage in place through mirror flips, colour-map expansion, depth
 * conversion, desaturation to mono and red/blue exchange. Each returns TGA_OK or an error code,
 * reading and writing pixels through tgaUnpackPixel and tgaPackPixel. The pixel buffer is resized
 * with realloc. Conversions that widen pixels enlarge it first and fill from the back, while those
 * that narrow them fill from the front and shrink it afterwards. Depth conversion and desaturation
 * expand a colour map first.
 */
#include "TgaConvert.h"

#include "TgaLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// On failure realloc leaves the old buffer in place, so the image keeps its data and false is
// returned.
bool resizeImageData(TgaImage* image, size_t bytes) {
    // realloc to 0 bytes would free the buffer while reporting a failure.
    void* resized = std::realloc(image->imageData, std::max<size_t>(bytes, 1));
    if (!resized) {
        return false;
    }
    image->imageData = static_cast<uint8_t*>(resized);
    return true;
}

// A growing conversion: the buffer is enlarged first, then filled from the last pixel back, so that
// no pixel is overwritten before it has been read.
bool growImageData(TgaImage* image, uint8_t newDepth) {
    // The size limit is tested before the new byte count is computed.
    return tgaFitsSizeLimit(image, newDepth) &&
           resizeImageData(image, tgaPixelCount(image) * tgaBytesPerPixel(newDepth));
}

// pixelSize must not exceed 4, the size of held.
void swapPixels(uint8_t* first, uint8_t* second, size_t pixelSize) {
    uint8_t held[4];
    std::memcpy(held, first, pixelSize);
    std::memcpy(first, second, pixelSize);
    std::memcpy(second, held, pixelSize);
}

// Reads at the old stride and writes at the new one in the same buffer: pixel 5 going from 16 to
// 32 bits reads bytes 10 and 11 and writes bytes 20 to 23.
void convertPixel(TgaImage* image, size_t index, uint8_t oldDepth, uint8_t newDepth) {
    uint8_t b, g, r, a;
    tgaUnpackPixel(image->imageData + index * tgaBytesPerPixel(oldDepth), oldDepth, &b, &g, &r, &a);
    tgaPackPixel(image->imageData + index * tgaBytesPerPixel(newDepth), newDepth, b, g, r, a);
}

// Callers return any nonzero result as the error.
int expandColorMap(TgaImage* image) {
    return tgaIsColorMapped(image) ? tgaUnmapColors(image) : TGA_OK;
}

void dropColorMap(TgaImage* image) {
    std::free(image->colorMapData);
    image->colorMapData = nullptr;
    image->colorMapType = 0;
    image->colorMapOrigin = 0;
    image->colorMapLength = 0;
    image->colorMapDepth = 0;
}

} // namespace

int tgaFlipHorizontal(TgaImage* image) {
    if (!tgaIsPixelDepth(image->pixelDepth)) {
        return TGA_BAD_PIXEL_DEPTH;
    }
    const size_t pixelSize = tgaBytesPerPixel(image->pixelDepth);
    const size_t width = image->width;
    for (size_t y = 0; y < image->height; ++y) {
        uint8_t* row = image->imageData + y * width * pixelSize;
        // width / 2 swaps: for width 5, pixels 0 and 4, then 1 and 3; the middle one stays.
        for (size_t x = 0; x < width / 2; ++x) {
            swapPixels(row + x * pixelSize, row + (width - 1 - x) * pixelSize, pixelSize);
        }
    }
    // Toggled so the descriptor still tells which side the stored pixels start from.
    image->imageDescriptor ^= TGA_DESCRIPTOR_RIGHT_TO_LEFT;
    return TGA_OK;
}

int tgaFlipVertical(TgaImage* image) {
    if (!tgaIsPixelDepth(image->pixelDepth)) {
        return TGA_BAD_PIXEL_DEPTH;
    }
    const size_t pixelSize = tgaBytesPerPixel(image->pixelDepth);
    const size_t rowBytes = image->width * pixelSize;
    for (size_t y = 0; y < image->height / 2u; ++y) {
        uint8_t* upper = image->imageData + y * rowBytes;
        uint8_t* lower = image->imageData + (image->height - 1u - y) * rowBytes;
        // Exchanging two rows pixel by pixel is exchanging their bytes.
        std::swap_ranges(upper, upper + rowBytes, lower);
    }
    image->imageDescriptor ^= TGA_DESCRIPTOR_TOP_TO_BOTTOM;
    return TGA_OK;
}

int tgaUnmapColors(TgaImage* image) {
    if (!tgaIsColorMapped(image)) {
        return TGA_NOT_COLOR_MAPPED;
    }
    if (image->pixelDepth != 8) {
        return TGA_BAD_PIXEL_DEPTH;
    }
    const uint8_t entryDepth = image->colorMapDepth;
    if (!tgaIsPixelDepth(entryDepth)) {
        return TGA_BAD_COLOR_MAP_DEPTH;
    }
    if (!growImageData(image, entryDepth)) {
        return TGA_OUT_OF_MEMORY;
    }
    const size_t entrySize = tgaBytesPerPixel(entryDepth);
    // An index is accepted when it is below origin plus length: origin 0 and length 16 accept 0 to
    // 15.
    const size_t entries = static_cast<size_t>(image->colorMapOrigin) + image->colorMapLength;
    // Back to front: pixel i's entry is written at i * entrySize or later, so the index bytes of
    // lower pixels are still intact when read.
    for (size_t index = tgaPixelCount(image); index-- > 0;) {
        const uint8_t value = image->imageData[index];
        if (value >= entries) {
            return TGA_INDEX_OUT_OF_RANGE;
        }
        std::memcpy(image->imageData + index * entrySize, image->colorMapData + value * entrySize, entrySize);
    }
    image->imageType = TGA_TYPE_TRUE_COLOR;
    image->pixelDepth = entryDepth;
    dropColorMap(image);
    return TGA_OK;
}

int tgaConvertDepth(TgaImage* image, uint8_t bits) {
    // The target must be a true-colour depth; the source may be any pixel depth, as a
    // colour-mapped image is expanded next.
    if (!tgaIsTrueColorDepth(bits) || !tgaIsPixelDepth(image->pixelDepth)) {
        return TGA_BAD_PIXEL_DEPTH;
    }
    if (int code = expandColorMap(image)) {
        return code;
    }
    const uint8_t oldDepth = image->pixelDepth;
    if (oldDepth == bits) {
        return TGA_OK;
    }
    const size_t count = tgaPixelCount(image);
    if (oldDepth < bits) {
        if (!growImageData(image, bits)) {
            return TGA_OUT_OF_MEMORY;
        }
        for (size_t index = count; index-- > 0;) {
            convertPixel(image, index, oldDepth, bits);
        }
    } else {
        // Front to back: narrowing writes pixel i at or before where it was read, so no pixel is
        // overwritten before it is read.
        for (size_t index = 0; index < count; ++index) {
            convertPixel(image, index, oldDepth, bits);
        }
        if (!resizeImageData(image, count * tgaBytesPerPixel(bits))) {
            return TGA_OUT_OF_MEMORY;
        }
    }
    image->pixelDepth = bits;
    return TGA_OK;
}

int tgaDesaturate(TgaImage* image, int rWeight, int gWeight, int bWeight, int divisor) {
    if (tgaIsMono(image)) {
        return TGA_IMAGE_IS_MONO;
    }
    if (int code = expandColorMap(image)) {
        return code;
    }
    const uint8_t depth = image->pixelDepth;
    // Desaturation reads colour channels, so the expanded image must be true colour.
    if (!tgaIsTrueColorDepth(depth)) {
        return TGA_BAD_PIXEL_DEPTH;
    }
    const size_t count = tgaPixelCount(image);
    for (size_t index = 0; index < count; ++index) {
        uint8_t b, g, r;
        tgaUnpackPixel(image->imageData + index * tgaBytesPerPixel(depth), depth, &b, &g, &r, nullptr);
        // 64 bits, so that no choice of weights can overflow the sum.
        const long long grey = (static_cast<long long>(b) * bWeight + static_cast<long long>(g) * gWeight +
                                static_cast<long long>(r) * rWeight) /
                               divisor;
        // One byte per pixel from the front, never ahead of the pixel being read; the low 8 bits
        // are kept, e.g. white with the NTSC weights gives 255 * 10000 / 10000 = 255.
        image->imageData[index] = static_cast<uint8_t>(grey & 0xFF);
    }
    if (!resizeImageData(image, count)) {
        return TGA_OUT_OF_MEMORY;
    }
    image->pixelDepth = 8;
    image->imageType = TGA_TYPE_MONO;
    return TGA_OK;
}

int tgaDesaturateNtsc(TgaImage* image) {
    // Weights in ten-thousandths summing to 10000, so grey never exceeds 255; the other presets
    // sum to their divisor as well.
    return tgaDesaturate(image, 2989, 5866, 1145, 10000);
}

int tgaDesaturateHdtv(TgaImage* image) {
    return tgaDesaturate(image, 2126, 7152, 722, 10000);
}

int tgaDesaturatePal(TgaImage* image) {
    return tgaDesaturate(image, 2220, 7067, 713, 10000);
}

int tgaDesaturateMean(TgaImage* image) {
    return tgaDesaturate(image, 1, 1, 1, 3);
}

int tgaSwapRedBlue(TgaImage* image) {
    const uint8_t depth = image->pixelDepth;
    if (!tgaIsTrueColorDepth(depth)) {
        return TGA_BAD_PIXEL_DEPTH;
    }
    const size_t count = tgaPixelCount(image);
    for (size_t index = 0; index < count; ++index) {
        uint8_t* pixel = image->imageData + index * tgaBytesPerPixel(depth);
        uint8_t b, g, r, a;
        tgaUnpackPixel(pixel, depth, &b, &g, &r, &a);
        tgaPackPixel(pixel, depth, r, g, b, a);
    }
    return TGA_OK;
}
