/*
 * Tests for the TGA image record's helpers: packing and unpacking single pixels at each depth,
 * finding a pixel's address from the picture's top-left corner under every storage order, setting
 * up a record around a caller's buffer, the type and descriptor queries, freeing, and the error
 * texts. One table drives the pixel cases in both directions, so a stored byte sequence must
 * unpack to its components and those components must pack back to the same bytes.
 */
#include "TgaImage.h"
#include "TgaTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace {

struct PixelCase {
    const char* name;
    uint8_t pixelDepth;
    Bytes stored;
    uint8_t b, g, r, a;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaPixelComponents : public testing::TestWithParam<PixelCase> {};

TEST_P(TgaPixelComponents, UnpackFromTheStoredBytes) {
    const PixelCase& c = GetParam();
    // The outputs start at 1, so a component the unpack fails to write shows up as 1.
    uint8_t b = 1, g = 1, r = 1, a = 1;
    EXPECT_EQ(tgaUnpackPixel(c.stored.data(), c.pixelDepth, &b, &g, &r, &a), TGA_OK);
    EXPECT_EQ(Bytes({b, g, r, a}), Bytes({c.b, c.g, c.r, c.a}));
}

TEST_P(TgaPixelComponents, PackToTheStoredBytes) {
    const PixelCase& c = GetParam();
    // 0xEE marks untouched bytes: at depth 8 the pack is refused and the byte must stay 0xEE.
    Bytes packed(c.stored.size(), 0xEE);
    EXPECT_EQ(tgaPackPixel(packed.data(), c.pixelDepth, c.b, c.g, c.r, c.a),
              c.pixelDepth == 8 ? TGA_BAD_PIXEL_DEPTH : TGA_OK);
    EXPECT_EQ(packed, c.pixelDepth == 8 ? Bytes{0xEE} : c.stored);
}

// Grey unpacks its single byte into blue, green and red with alpha 0, but it cannot be packed.
INSTANTIATE_TEST_SUITE_P(Depths, TgaPixelComponents,
                         testing::Values(PixelCase{"Grey", 8, {77}, 77, 77, 77, 0},
                                         PixelCase{"Bits16Full", 16, {0xFF, 0xFF}, 248, 248, 248, 255},
                                         // Blue 1, green 2, red 3 in their 5-bit fields, alpha bit clear.
                                         PixelCase{"Bits16Fields", 16, {0x41, 0x0C}, 8, 16, 24, 0},
                                         PixelCase{"Bits24", 24, {10, 20, 30}, 10, 20, 30, 0},
                                         PixelCase{"Bits32", 32, {10, 20, 30, 40}, 10, 20, 30, 40}),
                         caseName<PixelCase>);

TEST(TgaPixelComponents, SkipNullComponentsAndRefuseOtherDepths) {
    const uint8_t pixel[4] = {1, 2, 3, 4};
    uint8_t g = 0;
    EXPECT_EQ(tgaUnpackPixel(pixel, 32, nullptr, &g, nullptr, nullptr), TGA_OK);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(tgaUnpackPixel(pixel, 15, &g, &g, &g, &g), TGA_BAD_PIXEL_DEPTH);
    uint8_t out[4] = {};
    EXPECT_EQ(tgaPackPixel(out, 15, 1, 2, 3, 4), TGA_BAD_PIXEL_DEPTH);
    // Alpha above 127 sets bit 15; 5-bit fields drop the low 3 bits.
    EXPECT_EQ(tgaPackPixel(out, 16, 7, 15, 255, 128), TGA_OK);
    // Blue 7 >> 3 = 0, green 15 >> 3 = 1 and red 255 >> 3 = 31, plus the alpha bit, give 0x8000 |
    // 31 << 10 | 1 << 5 = 0xFC20, stored low byte first.
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x20, 0xFC}));
}

TEST(TgaPixelAddress, CountsFromTheTopLeftOfThePictureInEveryStorageOrder) {
    // 3 × 2 pixels of 16 bits; index i of the buffer holds the pixel stored at i.
    uint8_t data[12];
    TgaImage image;
    tgaInitImage(&image, data, 3, 2, 16);
    const struct {
        uint8_t descriptor;
        size_t topLeft, bottomRight, topRightEdge;
    } orders[] = {{0x00, 3, 2, 5}, {0x10, 5, 0, 3}, {0x20, 0, 5, 2}, {0x30, 2, 3, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(static_cast<int>(order.descriptor));
        image.imageDescriptor = order.descriptor;
        EXPECT_EQ(tgaPixelAddress(&image, 0, 0), data + order.topLeft * 2);
        EXPECT_EQ(tgaPixelAddress(&image, 2, 1), data + order.bottomRight * 2);
        EXPECT_EQ(tgaPixelAddress(&image, 2, 0), data + order.topRightEdge * 2);
        // An x equal to the width, or a y equal to the height, is out of range and gives a null
        // pointer.
        EXPECT_EQ(tgaPixelAddress(&image, 3, 0), nullptr);
        EXPECT_EQ(tgaPixelAddress(&image, 0, 2), nullptr);
    }
}

// Every field of the record, so that records compare field by field and never by their padding bytes.
auto fieldsOf(const TgaImage& i) {
    return std::make_tuple(i.idLength, i.colorMapType, i.imageType, i.colorMapOrigin, i.colorMapLength,
                           i.colorMapDepth, i.originX, i.originY, i.width, i.height, i.pixelDepth,
                           i.imageDescriptor, i.imageId, i.colorMapData, i.imageData);
}

TEST(TgaInitImage, DescribesTheCallersPixelsTopToBottom) {
    TgaImage image;
    // Filling every byte with 0x5A makes any field that tgaInitImage leaves unset differ from the
    // zeroed expectation.
    std::memset(&image, 0x5A, sizeof image);
    uint8_t data[6];
    tgaInitImage(&image, data, 2, 1, 24);
    TgaImage expected{};
    expected.width = 2;
    expected.height = 1;
    expected.pixelDepth = 24;
    expected.imageDescriptor = 0x20;
    expected.imageData = data;
    EXPECT_EQ(fieldsOf(image), fieldsOf(expected));
}

TEST(TgaImageQueries, ReadTypeAndDescriptor) {
    TgaImage image{};
    image.imageDescriptor = 0x3B;
    // In 0x3B the low four bits give 11 alpha bits, and bits 0x10 and 0x20 are both set.
    EXPECT_EQ(tgaAlphaBits(&image), 11);
    EXPECT_EQ(tgaIsRightToLeft(&image), 1);
    EXPECT_EQ(tgaIsTopToBottom(&image), 1);
    image.imageDescriptor = 0x08;
    EXPECT_EQ(tgaIsRightToLeft(&image), 0);
    EXPECT_EQ(tgaIsTopToBottom(&image), 0);
    const struct {
        uint8_t type;
        int colorMapped, rle, mono;
    } types[] = {{1, 1, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 1}, {9, 1, 1, 0}, {10, 0, 1, 0}, {11, 0, 1, 1}};
    for (const auto& type : types) {
        SCOPED_TRACE(static_cast<int>(type.type));
        image.imageType = type.type;
        EXPECT_EQ(tgaIsColorMapped(&image), type.colorMapped);
        EXPECT_EQ(tgaIsRle(&image), type.rle);
        EXPECT_EQ(tgaIsMono(&image), type.mono);
    }
}

TEST(TgaFree, ReleasesAndNullsEveryBuffer) {
    TgaImage image = ownedImage(1, 1, 1, 8, {0});
    addColorMap(image, 0, 24, {1, 2, 3});
    image.imageId = static_cast<uint8_t*>(std::malloc(4));
    tgaFree(&image);
    EXPECT_EQ(image.imageId, nullptr);
    EXPECT_EQ(image.colorMapData, nullptr);
    EXPECT_EQ(image.imageData, nullptr);
    // A second call on the already nulled record must also be accepted.
    tgaFree(&image);
}

// Spot checks of the texts, from the first code to the last, and one text for any code past them.
TEST(TgaErrorText, GivesACodesTextAndUnknownForAnyOtherCode) {
    EXPECT_STREQ(tgaErrorText(0), "no error");
    EXPECT_STREQ(tgaErrorText(1), "error opening file");
    EXPECT_STREQ(tgaErrorText(15), "RLE data is corrupt");
    EXPECT_STREQ(tgaErrorText(17), "image is mono");
    // 17 is the last code with a text, so 18 is the first unknown one; negative and large codes
    // get the same text.
    for (int code : {18, -1, 1000}) {
        EXPECT_STREQ(tgaErrorText(code), "unknown error code") << code;
    }
}

} // namespace
