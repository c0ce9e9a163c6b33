#pragma once
// Writing TGA files. The header fields and pixels are written as the record holds them, so
// imageDescriptor must describe the stored row order; RLE types start a new packet at every row. Every
// file ends with the 26-byte TGA 2.0 footer.

#include "TgaImage.h"

#include <cstdio>

// Opens the file ("wb", creating or emptying it; 1 when that fails), writes the record and closes it.
int tgaWrite(const char* fileName, const TgaImage* image);

// Checks and writes header, image id, colour map, pixels and footer in file order. A check that fails
// leaves what was written before it in the file; a short write gives 3.
int tgaWriteFile(FILE* file, const TgaImage* image);

// Writes one row of the record's width as RLE packets (0, or 3 on a short write).
int tgaWriteRleRow(FILE* file, const TgaImage* image, const uint8_t* row);

// Whether a run packet starts at pixel x: two equal pixels, or three for 8-bit pixels, where a run of
// two would save nothing.
int tgaIsRunPacket(const uint8_t* row, uint16_t x, uint16_t width, uint8_t bytesPerPixel);

// The number of pixels (1 to 128) of the run or raw packet that starts at pixel x.
uint8_t tgaPacketLength(const uint8_t* row, uint16_t x, uint16_t width, uint8_t bytesPerPixel, int run);

// Writers for the caller's own pixels, rows top to bottom: 8-bit grey (type 3, or 11 for RLE) and
// true colour (type 2, or 10) at 16, 24 or 32 bits. The Bgr forms write the pixels as they are; the Rgb
// forms take red first, exchanging red and blue in the caller's buffer, which stays exchanged.
int tgaWriteMono(const char* fileName, uint8_t* data, uint16_t width, uint16_t height);
int tgaWriteMonoRle(const char* fileName, uint8_t* data, uint16_t width, uint16_t height);
int tgaWriteBgr(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth);
int tgaWriteBgrRle(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth);
int tgaWriteRgb(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth);
int tgaWriteRgbRle(const char* fileName, uint8_t* data, uint16_t width, uint16_t height, uint8_t pixelDepth);
