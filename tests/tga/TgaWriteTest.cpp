/*
 * Checks the TGA writers by reading back the bytes they write: header, id, colour-map entries,
 * pixels or RLE packets, then a fixed 26-byte footer. Parameterised cases pin down which RLE
 * packets each depth produces. They also fix the order of the record checks, through how many
 * bytes a refused record leaves in the file, and round-trip every image type through tgaRead.
 * Other tests cover open and write failures and the RGB writers, which swap red and blue in the
 * caller's buffer before writing it.
 */
#include "TgaWrite.h"
#include "TgaRead.h"
#include "TgaTestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Eight zero bytes, then an 18-byte signature ending in a dot and a zero byte: 26 bytes after each
// written image.
const Bytes kFooter{0,   0,   0,   0,   0,   0,   0,   0,   'T', 'R', 'U', 'E', 'V',
                    'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};

// The pixel or packet bytes; valid only when no id or colour map sits between the 18-byte header
// and the footer.
Bytes imageBytesOf(const Bytes& file) {
    return Bytes(file.begin() + 18, file.end() - 26);
}

// Grey 8-bit with descriptor 0x20, the top-to-bottom row order bit; the pixels follow unchanged.
TEST(TgaWrite, MonoFileLayout) {
    TempFolder dir;
    Bytes pixels{1, 2, 3, 4};
    ASSERT_EQ(tgaWriteMono(dir.file("m.tga").c_str(), pixels.data(), 2, 2), TGA_OK);
    TgaHeader header;
    header.imageType = 3;
    header.pixelDepth = 8;
    header.imageDescriptor = 0x20;
    EXPECT_EQ(readBytes(dir.file("m.tga")), header.bytes() + pixels + kFooter);
}

TEST(TgaWrite, WritesIdAndOnlyTheStoredColorMapEntries) {
    TempFolder dir;
    // The record's map buffer starts with 5 × 2 zero bytes for the indices below origin 5. The
    // file must hold only the 2 entries from the origin on, with length 2 in the header.
    TgaImage image = ownedImage(1, 2, 1, 8, {5, 6});
    addColorMap(image, 5, 16, {0x11, 0x22, 0x33, 0x44});
    uint8_t id[] = {'i', 'd'};
    image.idLength = 2;
    image.imageId = id;
    ASSERT_EQ(tgaWrite(dir.file("c.tga").c_str(), &image), TGA_OK);
    // The id is a stack array, so it is detached before tgaFree releases the calloc'd buffers.
    image.imageId = nullptr;
    tgaFree(&image);

    TgaHeader header;
    header.idLength = 2;
    header.colorMapType = 1;
    header.imageType = 1;
    header.colorMapOrigin = 5;
    header.colorMapLength = 2;
    header.colorMapDepth = 16;
    header.width = 2;
    header.height = 1;
    header.pixelDepth = 8;
    EXPECT_EQ(readBytes(dir.file("c.tga")),
              (header.bytes() + Bytes{'i', 'd'} + Bytes{0x11, 0x22, 0x33, 0x44} + Bytes{5, 6} + kFooter));
}

// pixels go to the writer; packets are the bytes expected between header and footer.
struct RleRowCase {
    const char* name;
    uint8_t pixelDepth;
    uint16_t width;
    uint16_t height;
    Bytes pixels;
    Bytes packets;
};

void PrintTo(const RleRowCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaRleEncoding : public testing::TestWithParam<RleRowCase> {};

TEST_P(TgaRleEncoding, WritesThePacketsAndReadsBackThePixels) {
    const RleRowCase& row = GetParam();
    TempFolder dir;
    // Passed as a copy, so row.pixels stays as given for the read-back comparison.
    Bytes pixels = row.pixels;
    const std::string path = dir.file("r.tga");
    // 8-bit rows go through the grey RLE writer and deeper ones through the BGR one, which writes
    // the pixel bytes in the order given.
    const int code = row.pixelDepth == 8
                         ? tgaWriteMonoRle(path.c_str(), pixels.data(), row.width, row.height)
                         : tgaWriteBgrRle(path.c_str(), pixels.data(), row.width, row.height, row.pixelDepth);
    ASSERT_EQ(code, TGA_OK);
    EXPECT_EQ(imageBytesOf(readBytes(path)), row.packets);
    ReadResult back = readTga(path);
    ASSERT_EQ(back.code, TGA_OK);
    EXPECT_EQ(pixelsOf(back.image), row.pixels);
    tgaFree(&back.image);
}

Bytes repeated(const Bytes& pixel, size_t count) {
    Bytes out;
    for (size_t i = 0; i < count; ++i) {
        out = out + pixel;
    }
    return out;
}

// 4-byte pixels whose first byte counts up, so no two neighbours are equal and only raw packets
// fit. counting(130) differs at byte 0 for pixels 0 to 129.
Bytes counting(size_t count) {
    Bytes out;
    for (size_t i = 0; i < count; ++i) {
        out = out + Bytes{static_cast<uint8_t>(i), 0, 0, 0};
    }
    return out;
}

const Bytes kPixelA{1, 2, 3};
const Bytes kPixelB{4, 5, 6};

// The counts as traced: 0xFF is a run of 128 (0x80 + 127) and 0xC7 a run of 72, and 128 + 72 =
// 200. 0x7F is 128 raw pixels and 0x01 the last 2. At 8 bits, 0x82 is a run of 3 and 0x03 a raw
// packet of 4.
INSTANTIATE_TEST_SUITE_P(
    Rows, TgaRleEncoding,
    testing::Values(
        // A raw packet takes two pixels even when the second starts a run.
        RleRowCase{"Bits24RawThenRun", 24, 4, 1, kPixelA + kPixelB + kPixelB + kPixelB,
                   Bytes{0x01} + kPixelA + kPixelB + Bytes{0x81} + kPixelB},
        RleRowCase{"Bits24TwoEqualAreARun", 24, 2, 1, kPixelA + kPixelA, Bytes{0x81} + kPixelA},
        RleRowCase{"Bits24OnePixel", 24, 1, 1, kPixelA, Bytes{0x00} + kPixelA},
        RleRowCase{"Bits24RunsOf128And72", 24, 200, 1, repeated(kPixelA, 200),
                   Bytes{0xFF} + kPixelA + Bytes{0xC7} + kPixelA},
        RleRowCase{"Bits32RawOf128And2", 32, 130, 1, counting(130),
                   Bytes{0x7F} + counting(128) + Bytes{0x01, 128, 0, 0, 0, 129, 0, 0, 0}},
        RleRowCase{"Bits16Run", 16, 3, 1, {0x34, 0x12, 0x34, 0x12, 0x34, 0x12}, {0x82, 0x34, 0x12}},
        // 8-bit runs start at three equal pixels; two equal ones stay raw.
        RleRowCase{"Bits8TwoEqualThenOther", 8, 3, 1, {7, 7, 9}, {0x02, 7, 7, 9}},
        RleRowCase{"Bits8ThreeEqualThenOther", 8, 4, 1, {7, 7, 7, 9}, {0x82, 7, 0x00, 9}},
        RleRowCase{"Bits8TwoEqualAtTheEnd", 8, 4, 1, {9, 7, 7, 7}, {0x03, 9, 7, 7, 7}},
        RleRowCase{"Bits8RawThenRun", 8, 5, 1, {9, 7, 7, 7, 7}, {0x01, 9, 7, 0x82, 7}},
        RleRowCase{"Bits8OnlyTwo", 8, 2, 1, {7, 7}, {0x01, 7, 7}},
        // Every row starts its own packets.
        RleRowCase{"PacketsStopAtRowEnds", 24, 2, 2, kPixelA + kPixelA + kPixelA + kPixelA,
                   Bytes{0x81} + kPixelA + Bytes{0x81} + kPixelA}),
    caseName<RleRowCase>);

// bytesLeft is the file size after the refusal, that is, the number of header bytes written before
// the failing check.
struct WriteCheckCase {
    const char* name;
    std::function<void(TgaImage&)> change;
    int code;
    size_t bytesLeft;
};

void PrintTo(const WriteCheckCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaWriteChecks : public testing::TestWithParam<WriteCheckCase> {};

// The checks come between the writes, so a refused record leaves the header bytes before the check.
TEST_P(TgaWriteChecks, RefuseTheRecordAfterTheBytesBeforeTheCheck) {
    TempFolder dir;
    Bytes pixels(4, 0);
    Bytes map(3, 0);
    TgaImage image;
    // A valid 2 × 2 grey record over caller buffers. The 3-byte map gives the colour-mapped cases
    // one 24-bit entry to write.
    tgaInitImage(&image, pixels.data(), 2, 2, 8);
    image.imageType = 3;
    image.colorMapData = map.data();
    GetParam().change(image);
    EXPECT_EQ(tgaWrite(dir.file("w.tga").c_str(), &image), GetParam().code);
    EXPECT_EQ(readBytes(dir.file("w.tga")).size(), GetParam().bytesLeft);
}

// One 24-bit entry and the colour-mapped type: a valid map for cases that then break one field.
void colorMapped(TgaImage& image) {
    image.imageType = 1;
    image.colorMapType = 1;
    image.colorMapLength = 1;
    image.colorMapDepth = 24;
}

// Header offsets are idLength 0, map type 1, image type 2, map fields 3 to 7, origins 8 to 11,
// width and height 12 to 15, and depth 16. So the map type is checked after 1 byte, the image type
// after 2, the map fields after 3, the size after 12 and the depth after 16.
INSTANTIATE_TEST_SUITE_P(
    InOrder, TgaWriteChecks,
    testing::Values(
        WriteCheckCase{"ColorMapType3", [](TgaImage& i) { i.colorMapType = 3; }, TGA_BAD_COLOR_MAP_TYPE, 1},
        WriteCheckCase{"ImageType0", [](TgaImage& i) { i.imageType = 0; }, TGA_NO_IMAGE_DATA, 2},
        WriteCheckCase{"ImageType4", [](TgaImage& i) { i.imageType = 4; }, TGA_BAD_IMAGE_TYPE, 2},
        WriteCheckCase{"ColorMappedWithoutMap", [](TgaImage& i) { colorMapped(i), i.colorMapType = 0; },
                       TGA_MISSING_COLOR_MAP, 3},
        WriteCheckCase{"GreyWithMap", [](TgaImage& i) { colorMapped(i), i.imageType = 3; },
                       TGA_EXTRA_COLOR_MAP, 3},
        WriteCheckCase{"ColorMapLength0", [](TgaImage& i) { colorMapped(i), i.colorMapLength = 0; },
                       TGA_EMPTY_COLOR_MAP, 3},
        WriteCheckCase{"ColorMapDepth8", [](TgaImage& i) { colorMapped(i), i.colorMapDepth = 8; },
                       TGA_BAD_COLOR_MAP_DEPTH, 3},
        WriteCheckCase{"Height0", [](TgaImage& i) { i.height = 0; }, TGA_ZERO_DIMENSIONS, 12},
        WriteCheckCase{"PixelDepth15", [](TgaImage& i) { i.pixelDepth = 15; }, TGA_BAD_PIXEL_DEPTH, 16},
        WriteCheckCase{"ColorMappedPixelDepth16", [](TgaImage& i) { colorMapped(i), i.pixelDepth = 16; },
                       TGA_BAD_PIXEL_DEPTH, 16}),
    caseName<WriteCheckCase>);

// The folder does not exist, so the file cannot be created.
TEST(TgaWrite, FileThatCannotBeOpenedGives1) {
    TempFolder dir;
    Bytes pixels(1, 0);
    EXPECT_EQ(tgaWriteMono(dir.file("no/such/folder.tga").c_str(), pixels.data(), 1, 1), TGA_OPEN_FAILED);
}

// /dev/full fails every write for lack of space. The second stream is unbuffered, so each write of
// the RLE grey image fails at once rather than at fclose, and tgaWriteFile must report it.
TEST(TgaWrite, FullDiskGives3) {
    Bytes pixels(64, 0);
    EXPECT_EQ(tgaWriteMono("/dev/full", pixels.data(), 8, 8), TGA_WRITE_FAILED);
    FILE* file = std::fopen("/dev/full", "wb");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    TgaImage image;
    tgaInitImage(&image, pixels.data(), 8, 8, 8);
    image.imageType = 11;
    EXPECT_EQ(tgaWriteFile(file, &image), TGA_WRITE_FAILED);
    std::fclose(file);
}

// The 24-bit pixels {10, 20, 30} and {40, 50, 60} are swapped in place to {30, 20, 10} and {60,
// 50, 40}, and the file holds the swapped buffer. Under the RLE form, two equal pixels become one
// run, 0x81, followed by the swapped pixel.
TEST(TgaWrite, RgbFormsWriteBlueFirstAndLeaveTheCallersBufferSwapped) {
    TempFolder dir;
    Bytes pixels{10, 20, 30, 40, 50, 60};
    ASSERT_EQ(tgaWriteRgb(dir.file("rgb.tga").c_str(), pixels.data(), 2, 1, 24), TGA_OK);
    EXPECT_EQ(pixels, (Bytes{30, 20, 10, 60, 50, 40}));
    EXPECT_EQ(imageBytesOf(readBytes(dir.file("rgb.tga"))), pixels);

    Bytes same{10, 20, 30, 10, 20, 30};
    ASSERT_EQ(tgaWriteRgbRle(dir.file("rle.tga").c_str(), same.data(), 2, 1, 24), TGA_OK);
    EXPECT_EQ(imageBytesOf(readBytes(dir.file("rle.tga"))), (Bytes{0x81, 30, 20, 10}));
}

// A colorMapDepth of 0 means no colour map.
struct RoundTripCase {
    const char* name;
    uint8_t imageType;
    uint8_t pixelDepth;
    uint8_t colorMapDepth;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// 5 × 3 pixels of byte values that repeat in runs now and then, so that RLE writes both packet kinds.
Bytes roundTripPixels(uint8_t pixelDepth) {
    // Byte i is i / 5 % 3, giving five 0s, five 1s, five 2s and so on, so at 8 bits each row of 5
    // pixels holds one value.
    Bytes pixels;
    for (size_t i = 0; i < 15u * pixelDepth / 8; ++i) {
        pixels.push_back(static_cast<uint8_t>(i / 5 % 3));
    }
    return pixels;
}

TEST_P(TgaRoundTrip, ReadBackGivesTheRecordThatWasWritten) {
    const RoundTripCase& type = GetParam();
    TempFolder dir;
    TgaImage image =
        ownedImage(type.imageType, 5, 3, type.pixelDepth, roundTripPixels(type.pixelDepth), 0x28);
    // Origins above 255 need both bytes of each word.
    image.originX = 300;
    image.originY = 301;
    if (type.colorMapDepth != 0) {
        // Three entries of 0xAB at origin 2, so the map buffer holds 5 entries with 2 zero ones
        // first.
        addColorMap(image, 2, type.colorMapDepth, Bytes(type.colorMapDepth / 8 * 3, 0xAB));
    }
    ASSERT_EQ(tgaWrite(dir.file("t.tga").c_str(), &image), TGA_OK);
    const Bytes file = readBytes(dir.file("t.tga"));
    // The footer is the last 26 bytes for every type.
    EXPECT_EQ(Bytes(file.end() - 26, file.end()), kFooter);

    ReadResult back = readTga(dir.file("t.tga"));
    ASSERT_EQ(back.code, TGA_OK);
    const TgaImage& read = back.image;
    EXPECT_EQ(read.imageType, image.imageType);
    EXPECT_EQ(read.colorMapType, image.colorMapType);
    EXPECT_EQ(read.colorMapOrigin, image.colorMapOrigin);
    EXPECT_EQ(read.colorMapLength, image.colorMapLength);
    EXPECT_EQ(read.colorMapDepth, image.colorMapDepth);
    EXPECT_EQ(read.originX, 300);
    EXPECT_EQ(read.originY, 301);
    EXPECT_EQ(read.imageDescriptor, 0x28);
    EXPECT_EQ(pixelsOf(read), pixelsOf(image));
    if (type.colorMapDepth != 0) {
        // All five entries must match, including the 2 zero ones below the origin.
        const size_t mapBytes = 5u * type.colorMapDepth / 8;
        EXPECT_EQ(Bytes(read.colorMapData, read.colorMapData + mapBytes),
                  Bytes(image.colorMapData, image.colorMapData + mapBytes));
    }
    tgaFree(&back.image);
    tgaFree(&image);
}

// All six image types, with map entries of 16, 24 and 32 bits and pixels of 8, 16, 24 and 32 bits.
INSTANTIATE_TEST_SUITE_P(
    EveryType, TgaRoundTrip,
    testing::Values(RoundTripCase{"ColorMapped16", 1, 8, 16}, RoundTripCase{"ColorMapped32", 1, 8, 32},
                    RoundTripCase{"TrueColor16", 2, 16, 0}, RoundTripCase{"TrueColor24", 2, 24, 0},
                    RoundTripCase{"TrueColor32", 2, 32, 0}, RoundTripCase{"Grey", 3, 8, 0},
                    RoundTripCase{"RleColorMapped24", 9, 8, 24}, RoundTripCase{"RleTrueColor16", 10, 16, 0},
                    RoundTripCase{"RleTrueColor24", 10, 24, 0}, RoundTripCase{"RleTrueColor32", 10, 32, 0},
                    RoundTripCase{"RleGrey", 11, 8, 0}),
    caseName<RoundTripCase>);

} // namespace
