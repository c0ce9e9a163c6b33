#pragma once
// Shared by the TGA sources only: byte counts and the header checks that the reader and the writer
// make in the same order.

#include "TgaImage.h"

#include <cstddef>

// An RLE packet's header byte: the run flag, and the pixel count less one.
enum TgaPacketBits {
    TGA_PACKET_RUN = 0x80,
    TGA_PACKET_COUNT = 0x7F,
};

// Sizes are counted in size_t, where no product of the 16-bit header fields can overflow.
inline size_t tgaPixelCount(const TgaImage* image) {
    return static_cast<size_t>(image->width) * image->height;
}

inline size_t tgaBytesPerPixel(uint8_t depth) {
    return depth / 8;
}

// Callers that hand the pixels on compute width × height × depth in a signed 32-bit int, so the module
// never holds an image for which that product reaches 2^31.
inline bool tgaFitsSizeLimit(const TgaImage* image, uint8_t depth) {
    return tgaPixelCount(image) * depth < (static_cast<size_t>(1) << 31);
}

inline bool tgaIsTrueColorDepth(uint8_t depth) {
    return depth == 16 || depth == 24 || depth == 32;
}

inline bool tgaIsPixelDepth(uint8_t depth) {
    return depth == 8 || tgaIsTrueColorDepth(depth);
}

inline int tgaCheckColorMapType(const TgaImage* image) {
    return image->colorMapType > 1 ? TGA_BAD_COLOR_MAP_TYPE : TGA_OK;
}

inline int tgaCheckImageType(const TgaImage* image) {
    switch (image->imageType) {
    case TGA_TYPE_NONE:
        return TGA_NO_IMAGE_DATA;
    case TGA_TYPE_COLOR_MAPPED:
    case TGA_TYPE_TRUE_COLOR:
    case TGA_TYPE_MONO:
    case TGA_TYPE_RLE_COLOR_MAPPED:
    case TGA_TYPE_RLE_TRUE_COLOR:
    case TGA_TYPE_RLE_MONO:
        return TGA_OK;
    default:
        return TGA_BAD_IMAGE_TYPE;
    }
}

inline int tgaCheckColorMapPresence(const TgaImage* image) {
    if (tgaIsColorMapped(image) && image->colorMapType == 0) {
        return TGA_MISSING_COLOR_MAP;
    }
    if (!tgaIsColorMapped(image) && image->colorMapType == 1) {
        return TGA_EXTRA_COLOR_MAP;
    }
    return TGA_OK;
}

inline int tgaCheckColorMap(const TgaImage* image) {
    if (image->colorMapType != 1) {
        return TGA_OK;
    }
    if (image->colorMapLength == 0) {
        return TGA_EMPTY_COLOR_MAP;
    }
    return tgaIsTrueColorDepth(image->colorMapDepth) ? TGA_OK : TGA_BAD_COLOR_MAP_DEPTH;
}

inline int tgaCheckDimensions(const TgaImage* image) {
    return image->width == 0 || image->height == 0 ? TGA_ZERO_DIMENSIONS : TGA_OK;
}

inline int tgaCheckPixelDepth(const TgaImage* image) {
    if (!tgaIsPixelDepth(image->pixelDepth)) {
        return TGA_BAD_PIXEL_DEPTH;
    }
    return tgaIsColorMapped(image) && image->pixelDepth != 8 ? TGA_BAD_PIXEL_DEPTH : TGA_OK;
}

// The colour map's first stored entry sits at colorMapOrigin, so that entry v is at v × entry size.
inline size_t tgaColorMapStart(const TgaImage* image) {
    return static_cast<size_t>(image->colorMapOrigin) * image->colorMapDepth / 8;
}

inline size_t tgaColorMapStoredBytes(const TgaImage* image) {
    return static_cast<size_t>(image->colorMapLength) * image->colorMapDepth / 8;
}
