#pragma once
// Files and headers for the TGA tests: every test works in a fresh temporary folder of its own.

#include "TempFolder.h"
#include "TgaImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The file's bytes as they are written and read back.
void writeBytes(const std::string& path, const Bytes& bytes);
Bytes readBytes(const std::string& path);

// The 18 header bytes of a TGA file; the defaults describe a 2 × 2 true-colour 24-bit image.
struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 2;
    uint16_t colorMapOrigin = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapDepth = 0;
    uint16_t originX = 0;
    uint16_t originY = 0;
    uint16_t width = 2;
    uint16_t height = 2;
    uint8_t pixelDepth = 24;
    uint8_t imageDescriptor = 0;

    Bytes bytes() const;
};

Bytes operator+(Bytes first, const Bytes& second);

// The pixels of a record as a vector of width × height × pixelDepth / 8 bytes.
Bytes pixelsOf(const TgaImage& image);

// A record that owns a malloc'd copy of the pixels, as tgaRead leaves it; the caller must tgaFree it.
TgaImage ownedImage(uint8_t imageType, uint16_t width, uint16_t height, uint8_t pixelDepth,
                    const Bytes& pixels, uint8_t imageDescriptor = 0);
// Gives an owned record a colour map whose entries start at index origin, as the reader lays it out.
void addColorMap(TgaImage& image, uint16_t origin, uint8_t entryDepth, const Bytes& entries);

// Reads a file into a record that the caller must tgaFree.
struct ReadResult {
    int code;
    TgaImage image;
};
ReadResult readTga(const std::string& path);
// Writes the bytes to a file of their own and reads that.
ReadResult readTgaBytes(const Bytes& file);

// Parameterised cases carry a name: it names the test and is what gtest prints for the parameter.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}
