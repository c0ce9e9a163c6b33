#pragma once
// Conversions of a TgaImage in place. They resize imageData with the C allocator, so they only apply
// to records that own their pixels (those filled by tgaRead), except the flips and tgaSwapRedBlue,
// which keep the buffer's size.

#include "TgaImage.h"

// Mirrors every row / reverses the row order, and toggles the descriptor bit that states the stored
// order (0x10 / 0x20), so that the picture as described stays the same. 0, or 12 for a depth other
// than 8, 16, 24 or 32. Colour-mapped images flip as their 8-bit indices.
int tgaFlipHorizontal(TgaImage* image);
int tgaFlipVertical(TgaImage* image);

// Replaces every 8-bit index by its colour-map entry; the image becomes true colour (type 2) at the
// colour map's depth. 16 for an index past the colour map leaves the image half converted, fit only
// to be released.
int tgaUnmapColors(TgaImage* image);

// Converts every pixel to 16, 24 or 32 bits, expanding a colour map first. The image type is kept: a
// grey image at 24 bits stays type 3 or 11.
int tgaConvertDepth(TgaImage* image, uint8_t bits);

// Turns the image into 8-bit grey (type 3): (b × bWeight + g × gWeight + r × rWeight) / divisor,
// truncated, its low 8 bits kept. The divisor must not be 0. 17 for an image that is already grey.
int tgaDesaturate(TgaImage* image, int rWeight, int gWeight, int bWeight, int divisor);
int tgaDesaturateNtsc(TgaImage* image);
int tgaDesaturateHdtv(TgaImage* image);
int tgaDesaturatePal(TgaImage* image);
int tgaDesaturateMean(TgaImage* image);

// Exchanges the blue and red components of every 16-, 24- or 32-bit pixel (12 for other depths).
int tgaSwapRedBlue(TgaImage* image);
