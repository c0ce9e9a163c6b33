/*
 * Tests for the TGA conversion functions: depth conversion, colour-map expansion, desaturation,
 * the red-blue swap and the two flips. A test builds an owned image from literal pixel bytes with
 * ownedImage, may attach a colour map with addColorMap, calls one function, and compares the
 * returned code, header fields and pixelsOf against exact bytes before releasing the buffers with
 * tgaFree. Table-driven cases use small structs whose PrintTo prints only the name. A size-limit
 * test builds very large images cheaply from RLE files without packets. The last test runs the
 * flip-then-convert texture sequence over all four storage orders.
 */
#include "TgaConvert.h"
#include "TgaRead.h"
#include "TgaTestFiles.h"

#include <gtest/gtest.h>

namespace {

// One depth-conversion case: the type and depth it starts from, the stored pixel bytes, the depth
// asked for, the expected code, and the depth and bytes the image must hold afterwards. For a
// refused target the after fields repeat the before ones.
struct DepthCase {
    const char* name;
    uint8_t imageType;
    uint8_t pixelDepth;
    Bytes pixels;
    uint8_t target;
    int code;
    uint8_t pixelDepthAfter;
    Bytes pixelsAfter;
};

// GoogleTest calls this to print a parameter, so failure output shows the case name instead of
// dumping the byte vectors.
void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaConvertDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(TgaConvertDepth, RepacksEveryPixelAndKeepsTheType) {
    const DepthCase& c = GetParam();
    // Every case is a single row, so the width is the byte count divided by bytes per pixel: four
    // bytes at 16 bits give width 2. A case therefore needs a depth of at least 8.
    const uint16_t width = static_cast<uint16_t>(c.pixels.size() / (c.pixelDepth / 8));
    TgaImage image = ownedImage(c.imageType, width, 1, c.pixelDepth, c.pixels);
    EXPECT_EQ(tgaConvertDepth(&image, c.target), c.code);
    EXPECT_EQ(image.pixelDepth, c.pixelDepthAfter);
    // The type is checked as well, because depth conversion keeps grey and RLE types as they were:
    // type 11 stays 11 at 32 bits.
    EXPECT_EQ(image.imageType, c.imageType);
    EXPECT_EQ(pixelsOf(image), c.pixelsAfter);
    tgaFree(&image);
}

// Worked values: 0x7C00 has red 31 and bit 15 clear, so it becomes 0,0,248 with alpha 0. 24-bit
// 255,8,16 packs to 31 | 1 << 5 | 2 << 10 = 0x083F, stored low byte first as 0x3F,0x08. Alpha 128
// sets bit 15 and 127 does not. Targets 8 and 15 are refused and leave the image untouched.
INSTANTIATE_TEST_SUITE_P(
    Depths, TgaConvertDepth,
    testing::Values(
        // 5-bit fields widen by 8, so full intensity is 248; bit 15 is the alpha.
        DepthCase{"From16To24", 2, 16, {0xFF, 0xFF, 0x1F, 0x00}, 24, TGA_OK, 24, {248, 248, 248, 248, 0, 0}},
        DepthCase{
            "From16To32", 2, 16, {0x00, 0xFC, 0x00, 0x7C}, 32, TGA_OK, 32, {0, 0, 248, 255, 0, 0, 248, 0}},
        DepthCase{
            "From32To24DropsAlpha", 2, 32, {1, 2, 3, 4, 5, 6, 7, 8}, 24, TGA_OK, 24, {1, 2, 3, 5, 6, 7}},
        DepthCase{
            "From24To32GivesAlpha0", 2, 24, {1, 2, 3, 5, 6, 7}, 32, TGA_OK, 32, {1, 2, 3, 0, 5, 6, 7, 0}},
        DepthCase{"From24To16", 2, 24, {0xFF, 0x08, 0x10}, 16, TGA_OK, 16, {0x3F, 0x08}},
        DepthCase{"From32To16KeepsAlphaAbove127",
                  2,
                  32,
                  {0, 0, 0, 128, 0, 0, 0, 127},
                  16,
                  TGA_OK,
                  16,
                  {0, 0x80, 0, 0}},
        DepthCase{"GreyTo24KeepsType3", 3, 8, {9, 200}, 24, TGA_OK, 24, {9, 9, 9, 200, 200, 200}},
        DepthCase{"RleGreyTo32KeepsType11", 11, 8, {9}, 32, TGA_OK, 32, {9, 9, 9, 0}},
        DepthCase{"SameDepthChangesNothing", 2, 24, {1, 2, 3}, 24, TGA_OK, 24, {1, 2, 3}},
        DepthCase{"To8Gives12", 2, 24, {1, 2, 3}, 8, TGA_BAD_PIXEL_DEPTH, 24, {1, 2, 3}},
        DepthCase{"To15Gives12", 2, 24, {1, 2, 3}, 15, TGA_BAD_PIXEL_DEPTH, 24, {1, 2, 3}}),
    caseName<DepthCase>);

// Only the current depth is wrong here (15, with a 24-bit buffer), so the refusal must come from
// checking the source depth, not the target.
TEST(TgaConvertDepth, UnknownCurrentDepthGives12) {
    TgaImage image = ownedImage(2, 1, 1, 24, {1, 2, 3});
    image.pixelDepth = 15;
    EXPECT_EQ(tgaConvertDepth(&image, 24), TGA_BAD_PIXEL_DEPTH);
    tgaFree(&image);
}

// Type 9 is RLE colour-mapped, but the result is the uncompressed true-colour type 2, with every
// colour-map field cleared and the map released. Indices 2,0,2 pick the entries 7,8,9, then 1,2,3,
// then 7,8,9.
TEST(TgaConvertDepth, ColorMappedImageEndsAsTrueColorWithoutMap) {
    TgaImage image = ownedImage(9, 3, 1, 8, {2, 0, 2});
    addColorMap(image, 0, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(tgaConvertDepth(&image, 24), TGA_OK);
    EXPECT_EQ(image.imageType, 2);
    EXPECT_EQ(image.pixelDepth, 24);
    EXPECT_EQ(image.colorMapType, 0);
    EXPECT_EQ(image.colorMapOrigin, 0);
    EXPECT_EQ(image.colorMapLength, 0);
    EXPECT_EQ(image.colorMapDepth, 0);
    EXPECT_EQ(image.colorMapData, nullptr);
    EXPECT_EQ(pixelsOf(image), (Bytes{7, 8, 9, 1, 2, 3, 7, 8, 9}));
    tgaFree(&image);

    // With a 16-bit map, index 1 picks 0x8000 (colour 0 with only the alpha bit set), giving 0,0,0
    // at 24 bits. Index 0 picks 0x7FFF, all fields 31, giving 248 in each.
    image = ownedImage(1, 2, 1, 8, {1, 0});
    addColorMap(image, 0, 16, {0xFF, 0x7F, 0x00, 0x80});
    EXPECT_EQ(tgaConvertDepth(&image, 24), TGA_OK);
    EXPECT_EQ(pixelsOf(image), (Bytes{0, 0, 0, 248, 248, 248}));
    tgaFree(&image);
}

// The map starts at origin 16, so an index minus 16 selects the entry: 20 picks entry 4, and 31
// picks entry 15, the last of the 16.
TEST(TgaUnmapColors, IndexSelectsTheEntryAtItsOwnPosition) {
    TgaImage image = ownedImage(1, 2, 1, 8, {20, 31});
    Bytes entries;
    for (uint8_t i = 0; i < 16; ++i) {
        entries = entries + Bytes{i, i, i, 0xFF};
    }
    addColorMap(image, 16, 32, entries);
    // The map's depth, 32 here, becomes the new pixel depth.
    EXPECT_EQ(tgaUnmapColors(&image), TGA_OK);
    EXPECT_EQ(image.pixelDepth, 32);
    EXPECT_EQ(pixelsOf(image), (Bytes{4, 4, 4, 0xFF, 15, 15, 15, 0xFF}));
    tgaFree(&image);
}

// An 8-bit map holds grey levels. At 24 bits, entry 1's value 60 and entry 0's value 50 each fill
// all three components.
TEST(TgaUnmapColors, EightBitEntriesAreAccepted) {
    TgaImage image = ownedImage(1, 2, 1, 8, {1, 0});
    addColorMap(image, 0, 8, {50, 60});
    EXPECT_EQ(tgaConvertDepth(&image, 24), TGA_OK);
    EXPECT_EQ(pixelsOf(image), (Bytes{60, 60, 60, 50, 50, 50}));
    tgaFree(&image);
}

// One refused or boundary unmapping: the header values set before the call, the byte value of the
// single pixel, and the expected code.
struct UnmapFaultCase {
    const char* name;
    uint8_t imageType;
    uint8_t pixelDepth;
    uint8_t colorMapDepth;
    uint8_t pixel;
    int code;
};

void PrintTo(const UnmapFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaUnmapFaults : public testing::TestWithParam<UnmapFaultCase> {};

TEST_P(TgaUnmapFaults, GiveTheirCode) {
    const UnmapFaultCase& c = GetParam();
    // One pixel of pixelDepth/8 bytes, each holding the case's byte, so a 16-bit pixel is two
    // equal bytes.
    TgaImage image = ownedImage(c.imageType, 1, 1, c.pixelDepth, Bytes(c.pixelDepth / 8, c.pixel));
    // A 16-entry 24-bit map at origin 16 covers indices 16 to 31. The declared map depth is then
    // overwritten, so a bad depth can be tested against a well-formed buffer.
    addColorMap(image, 16, 24, Bytes(16 * 3, 7));
    image.colorMapDepth = c.colorMapDepth;
    EXPECT_EQ(tgaUnmapColors(&image), c.code);
    tgaFree(&image);
}

// IndexPastTheMap and LastIndex sit on either side of the map's end: 16 + 16 = 32 is the first
// index with no entry, and 31 is the last one that has one.
INSTANTIATE_TEST_SUITE_P(
    Faults, TgaUnmapFaults,
    testing::Values(UnmapFaultCase{"TrueColor", 2, 8, 24, 0, TGA_NOT_COLOR_MAPPED},
                    UnmapFaultCase{"Grey", 3, 8, 24, 0, TGA_NOT_COLOR_MAPPED},
                    UnmapFaultCase{"PixelDepth16", 1, 16, 24, 0, TGA_BAD_PIXEL_DEPTH},
                    UnmapFaultCase{"ColorMapDepth15", 9, 8, 15, 0, TGA_BAD_COLOR_MAP_DEPTH},
                    UnmapFaultCase{"IndexPastTheMap", 1, 8, 24, 32, TGA_INDEX_OUT_OF_RANGE},
                    UnmapFaultCase{"LastIndex", 1, 8, 24, 31, TGA_OK}),
    caseName<UnmapFaultCase>);

// An RLE file without packets declares a large image cheaply; its pixels are all zero.
ReadResult readEmptyRleImage(uint8_t imageType, uint16_t width, uint16_t height, uint8_t colorMapDepth) {
    // Only the type, the size, 8-bit pixels and, when asked for, a one-entry map are set; every
    // other header field keeps TgaHeader's default. The map bytes follow the header bytes
    // directly.
    TgaHeader header;
    header.imageType = imageType;
    header.width = width;
    header.height = height;
    header.pixelDepth = 8;
    Bytes map;
    // A nonzero colorMapDepth adds one map entry of colorMapDepth/8 bytes, each 0x40, so a
    // colour-mapped type has the map its header declares.
    if (colorMapDepth != 0) {
        header.colorMapType = 1;
        header.colorMapLength = 1;
        header.colorMapDepth = colorMapDepth;
        map.assign(colorMapDepth / 8, 0x40);
    }
    return readTgaBytes(header.bytes() + map);
}

TEST(TgaSizeLimit, ConversionsRefuseToGrowAnImageTo2To31Bits) {
    // 16384 × 5462 pixels: below the limit at 8 bits, past it at 24.
    ReadResult grey = readEmptyRleImage(11, 16384, 5462, 0);
    // 16384 × 5462 = 89,489,408 pixels. That is 715,915,264 bits at 8 bits per pixel, but
    // 2,147,745,792 bits at 24, just past 2^31 = 2,147,483,648.
    ASSERT_EQ(grey.code, TGA_OK);
    EXPECT_EQ(tgaConvertDepth(&grey.image, 24), TGA_OUT_OF_MEMORY);
    // After the refusal the image keeps its depth and its original buffer, whose last byte is
    // still readable.
    EXPECT_EQ(grey.image.pixelDepth, 8);
    EXPECT_EQ(grey.image.imageData[16384u * 5462 - 1], 0);
    tgaFree(&grey.image);

    // 16384 × 4096 indices into a 32-bit colour map: exactly 2^31 bits once expanded.
    ReadResult mapped = readEmptyRleImage(9, 16384, 4096, 32);
    // 16384 × 4096 = 2^26 indices at 32 bits each is exactly 2^31 bits, so a size equal to 2^31 is
    // refused, not only a larger one.
    ASSERT_EQ(mapped.code, TGA_OK);
    EXPECT_EQ(tgaUnmapColors(&mapped.image), TGA_OUT_OF_MEMORY);
    // A refused unmapping leaves the type and the colour map in place.
    EXPECT_EQ(mapped.image.imageType, 9);
    EXPECT_NE(mapped.image.colorMapData, nullptr);
    tgaFree(&mapped.image);
}

// One desaturation form and the grey level it must produce for the single pixel of
// WeighTheComponents.
struct GreyCase {
    const char* name;
    int (*desaturate)(TgaImage*);
    uint8_t grey;
};

void PrintTo(const GreyCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaDesaturateForms : public testing::TestWithParam<GreyCase> {};

// Blue 10, green 200, red 90 weighted as each form says, truncated.
TEST_P(TgaDesaturateForms, WeighTheComponents) {
    TgaImage image = ownedImage(2, 1, 1, 24, {10, 200, 90});
    // The grey level replaces the pixel, the type becomes 3 and the depth 8. For the mean form,
    // (10 + 200 + 90) / 3 = 100.
    EXPECT_EQ(GetParam().desaturate(&image), TGA_OK);
    EXPECT_EQ(image.imageType, 3);
    EXPECT_EQ(image.pixelDepth, 8);
    EXPECT_EQ(pixelsOf(image), Bytes{GetParam().grey});
    tgaFree(&image);
}

INSTANTIATE_TEST_SUITE_P(Forms, TgaDesaturateForms,
                         testing::Values(GreyCase{"Ntsc", tgaDesaturateNtsc, 145},
                                         GreyCase{"Hdtv", tgaDesaturateHdtv, 162},
                                         GreyCase{"Pal", tgaDesaturatePal, 162},
                                         GreyCase{"Mean", tgaDesaturateMean, 100}),
                         caseName<GreyCase>);

TEST(TgaDesaturate, PureRedUnderNtscIs76) {
    // Type 10 at 32 bits. Alpha values 9 and 200 give the same grey, so alpha takes no part in the
    // weighting.
    TgaImage image = ownedImage(10, 2, 1, 32, {0, 0, 255, 9, 0, 0, 255, 200});
    EXPECT_EQ(tgaDesaturateNtsc(&image), TGA_OK);
    EXPECT_EQ(pixelsOf(image), (Bytes{76, 76}));
    tgaFree(&image);
}

TEST(TgaDesaturate, SixteenBitPixelsUseTheirWidenedFields) {
    // 0xFFFF widens to 248 in each field, so even the mean is 248, not 255.
    TgaImage image = ownedImage(2, 1, 1, 16, {0xFF, 0xFF});
    EXPECT_EQ(tgaDesaturateMean(&image), TGA_OK);
    EXPECT_EQ(pixelsOf(image), Bytes{248});
    tgaFree(&image);
}

TEST(TgaDesaturate, TruncatesTowardZeroAndKeepsTheLow8Bits) {
    TgaImage image = ownedImage(2, 2, 1, 24, {0, 0, 1, 0, 0, 200});
    // Only red is nonzero in both pixels, so the first weight is the one that applies to red; the
    // last argument is the divisor.
    EXPECT_EQ(tgaDesaturate(&image, -7, 0, 0, 2), TGA_OK);
    // -7 / 2 truncates to -3, stored as 0xFD; -1400 / 2 = -700 keeps its low byte 0x44.
    EXPECT_EQ(pixelsOf(image), (Bytes{0xFD, 0x44}));
    tgaFree(&image);
}

TEST(TgaDesaturate, ColorMappedImageGoesThroughItsColors) {
    // A colour-mapped image is desaturated through its entries: index 0 is pure red and gives 76,
    // index 1 is grey 30 and stays 30, and the map is released.
    TgaImage image = ownedImage(1, 2, 1, 8, {0, 1});
    addColorMap(image, 0, 24, {0, 0, 255, 30, 30, 30});
    EXPECT_EQ(tgaDesaturateNtsc(&image), TGA_OK);
    EXPECT_EQ(image.colorMapData, nullptr);
    EXPECT_EQ(pixelsOf(image), (Bytes{76, 30}));
    tgaFree(&image);
}

TEST(TgaDesaturate, RefusesGreyAndEightBitImages) {
    // Mono types give TGA_IMAGE_IS_MONO and stay as they were. An 8-bit pixel under true-colour
    // type 2 gives TGA_BAD_PIXEL_DEPTH instead.
    for (uint8_t type : {3, 11}) {
        TgaImage grey = ownedImage(type, 2, 1, 8, {1, 2});
        EXPECT_EQ(tgaDesaturateNtsc(&grey), TGA_IMAGE_IS_MONO);
        EXPECT_EQ(grey.imageType, type);
        EXPECT_EQ(pixelsOf(grey), (Bytes{1, 2}));
        tgaFree(&grey);
    }
    TgaImage eightBitColor = ownedImage(2, 1, 1, 8, {1});
    EXPECT_EQ(tgaDesaturateNtsc(&eightBitColor), TGA_BAD_PIXEL_DEPTH);
    tgaFree(&eightBitColor);
}

// One red-blue swap: the depth, the single stored pixel, the expected code and the bytes
// afterwards.
struct SwapCase {
    const char* name;
    uint8_t pixelDepth;
    Bytes pixel;
    int code;
    Bytes swapped;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaSwapRedBlue : public testing::TestWithParam<SwapCase> {};

TEST_P(TgaSwapRedBlue, ExchangesBlueAndRed) {
    const SwapCase& c = GetParam();
    // Every case uses type 2, so only the depth decides between swapping and refusing.
    TgaImage image = ownedImage(2, 1, 1, c.pixelDepth, c.pixel);
    EXPECT_EQ(tgaSwapRedBlue(&image), c.code);
    EXPECT_EQ(pixelsOf(image), c.swapped);
    tgaFree(&image);
}

INSTANTIATE_TEST_SUITE_P(Depths, TgaSwapRedBlue,
                         testing::Values(SwapCase{"Bits24", 24, {1, 2, 3}, TGA_OK, {3, 2, 1}},
                                         SwapCase{"Bits32KeepsAlpha", 32, {1, 2, 3, 4}, TGA_OK, {3, 2, 1, 4}},
                                         // Blue 0x1F in bits 0-4 moves to bits 10-14; green and alpha stay.
                                         SwapCase{"Bits16", 16, {0x3F, 0x80}, TGA_OK, {0x20, 0xFC}},
                                         SwapCase{"Bits8", 8, {7}, TGA_BAD_PIXEL_DEPTH, {7}}),
                         caseName<SwapCase>);

// 3 × 2 pixels, stored rows "a b c" and "d e f".
struct FlipCase {
    // The flip function under test, the pixel depth and starting descriptor, the letters in their
    // order after one flip, and the descriptor after one flip.
    const char* name;
    int (*flip)(TgaImage*);
    uint8_t pixelDepth;
    uint8_t descriptor;
    Bytes flipped;
    uint8_t descriptorAfter;
};

void PrintTo(const FlipCase& c, std::ostream* os) {
    *os << c.name;
}

// Each letter fills all pixelDepth/8 bytes of its pixel, so one letter sequence describes the
// pixels at any depth: 'a','b' at 16 bits gives a,a,b,b.
Bytes sixPixels(uint8_t pixelDepth, const Bytes& order) {
    Bytes pixels;
    for (uint8_t value : order) {
        pixels = pixels + Bytes(pixelDepth / 8, value);
    }
    return pixels;
}

class TgaFlips : public testing::TestWithParam<FlipCase> {};

// A second flip must restore both the bytes and the descriptor, so each flip toggles its
// orientation bit rather than setting it.
TEST_P(TgaFlips, ReorderPixelsToggleTheirBitAndUndoThemselves) {
    const FlipCase& c = GetParam();
    const Bytes stored = sixPixels(c.pixelDepth, {'a', 'b', 'c', 'd', 'e', 'f'});
    TgaImage image = ownedImage(2, 3, 2, c.pixelDepth, stored, c.descriptor);
    EXPECT_EQ(c.flip(&image), TGA_OK);
    EXPECT_EQ(pixelsOf(image), sixPixels(c.pixelDepth, c.flipped));
    EXPECT_EQ(image.imageDescriptor, c.descriptorAfter);
    EXPECT_EQ(c.flip(&image), TGA_OK);
    EXPECT_EQ(pixelsOf(image), stored);
    EXPECT_EQ(image.imageDescriptor, c.descriptor);
    tgaFree(&image);
}

// Horizontal flips toggle bit 0x10 and vertical flips toggle bit 0x20. The other descriptor bits
// stay, as 0x38 becoming 0x28 shows with its alpha count 8 kept.
INSTANTIATE_TEST_SUITE_P(
    Flips, TgaFlips,
    testing::Values(
        FlipCase{"Horizontal8", tgaFlipHorizontal, 8, 0x00, {'c', 'b', 'a', 'f', 'e', 'd'}, 0x10},
        FlipCase{
            "Horizontal24ClearsTheBit", tgaFlipHorizontal, 24, 0x38, {'c', 'b', 'a', 'f', 'e', 'd'}, 0x28},
        FlipCase{"Horizontal32", tgaFlipHorizontal, 32, 0x08, {'c', 'b', 'a', 'f', 'e', 'd'}, 0x18},
        FlipCase{"Vertical16", tgaFlipVertical, 16, 0x00, {'d', 'e', 'f', 'a', 'b', 'c'}, 0x20},
        FlipCase{"Vertical24ClearsTheBit", tgaFlipVertical, 24, 0x20, {'d', 'e', 'f', 'a', 'b', 'c'}, 0x00}),
    caseName<FlipCase>);

TEST(TgaFlips, OddSizesKeepTheMiddle) {
    // A 1 × 3 column: the vertical flip reverses it around the middle row, and a horizontal flip
    // of a single column changes nothing.
    TgaImage image = ownedImage(3, 1, 3, 8, {1, 2, 3});
    EXPECT_EQ(tgaFlipVertical(&image), TGA_OK);
    EXPECT_EQ(pixelsOf(image), (Bytes{3, 2, 1}));
    EXPECT_EQ(tgaFlipHorizontal(&image), TGA_OK);
    EXPECT_EQ(pixelsOf(image), (Bytes{3, 2, 1}));
    image.pixelDepth = 15;
    EXPECT_EQ(tgaFlipVertical(&image), TGA_BAD_PIXEL_DEPTH);
    EXPECT_EQ(tgaFlipHorizontal(&image), TGA_BAD_PIXEL_DEPTH);
    // The refused flips at depth 15 leave the descriptor as the two earlier flips set it.
    EXPECT_EQ(image.imageDescriptor, 0x30);
    tgaFree(&image);
}

// What the game does with every texture: rows bottom up, each left to right, blue-green-red.
void textureSequence(TgaImage* image) {
    // Each flip runs only when its bit is set, so a bottom-up, left-to-right image goes straight
    // to the depth conversion. None of the return codes is checked.
    if (tgaIsRightToLeft(image)) {
        tgaFlipHorizontal(image);
    }
    if (tgaIsTopToBottom(image)) {
        tgaFlipVertical(image);
    }
    // Grey 8-bit input ends as three equal bytes per pixel.
    tgaConvertDepth(image, 24);
}

TEST(TgaTextureSequence, EveryStorageOrderEndsBottomUpLeftToRight) {
    // The picture as seen: top row 1 2, bottom row 3 4 (grey levels), stored in each of the four orders.
    const struct {
        uint8_t descriptor;
        Bytes stored;
    } orders[] = {{0x00, {3, 4, 1, 2}}, {0x10, {4, 3, 2, 1}}, {0x20, {1, 2, 3, 4}}, {0x30, {2, 1, 4, 3}}};
    for (const auto& order : orders) {
        // The descriptor in the failure trace names the storage order being checked.
        SCOPED_TRACE(static_cast<int>(order.descriptor));
        TgaImage image = ownedImage(3, 2, 2, 8, order.stored, order.descriptor);
        textureSequence(&image);
        EXPECT_EQ(image.imageDescriptor, 0);
        EXPECT_EQ(image.pixelDepth, 24);
        EXPECT_EQ(pixelsOf(image), (Bytes{3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));
        tgaFree(&image);
    }
}

} // namespace
