/*
 * Checks the TGA reader by writing a TgaHeader and trailing bytes to a temporary file and reading
 * it with tgaRead. Header cases apply one change, or two, to a default 2 × 2 true-colour header.
 * Each expects the code of the first failing check and a record with no buffers. Other tests cover
 * what a successful read stores: the id, a colour map placed at its origin index, and pixels in
 * stored order. They also cover how RLE packets decode and fail, truncation at every length, and
 * the 2^31-bit size limit. Successful reads are released with tgaFree.
 */
#include "TgaRead.h"
#include "TgaTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Used after a failed read or after tgaFree: all three buffer pointers must be null. A failed read
// hands back no buffer, and tgaFree leaves the pointers null.
void expectNoBuffers(const TgaImage& image) {
    EXPECT_EQ(image.imageId, nullptr);
    EXPECT_EQ(image.colorMapData, nullptr);
    EXPECT_EQ(image.imageData, nullptr);
}

// Enough bytes behind any header below that no check could be decided by a short file.
const Bytes kPlenty(4096, 0x11);

// One header fault. name labels the test, change edits the default header, and code is the result
// tgaRead must return for it.
struct HeaderCase {
    const char* name;
    std::function<void(TgaHeader&)> change;
    int code;
};
// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaHeaderChecks : public testing::TestWithParam<HeaderCase> {};

// The header is followed by 4096 filler bytes, so only a header check can fail, and the record
// must still hold no buffers.
TEST_P(TgaHeaderChecks, RefuseTheFileWithTheirCodeAndLeaveNoBuffers) {
    TgaHeader header;
    GetParam().change(header);
    ReadResult result = readTgaBytes(header.bytes() + kPlenty);
    EXPECT_EQ(result.code, GetParam().code);
    expectNoBuffers(result.image);
}

// A valid uncompressed colour-mapped header: 4 entries of 24 bits and 8-bit indices into them.
// Colour-map cases start here and break one field, so every other check passes.
void colorMapped(TgaHeader& h) {
    h.imageType = 1;
    h.colorMapType = 1;
    h.colorMapLength = 4;
    h.colorMapDepth = 24;
    h.pixelDepth = 8;
}

// Each check in reading order, then pairs of faults that show which check comes first.
INSTANTIATE_TEST_SUITE_P(
    InOrder, TgaHeaderChecks,
    testing::Values(
        HeaderCase{"ColorMapType2", [](TgaHeader& h) { h.colorMapType = 2; }, TGA_BAD_COLOR_MAP_TYPE},
        HeaderCase{"ImageType0", [](TgaHeader& h) { h.imageType = 0; }, TGA_NO_IMAGE_DATA},
        HeaderCase{"ImageType4", [](TgaHeader& h) { h.imageType = 4; }, TGA_BAD_IMAGE_TYPE},
        HeaderCase{"ImageType12", [](TgaHeader& h) { h.imageType = 12; }, TGA_BAD_IMAGE_TYPE},
        HeaderCase{"ColorMappedWithoutMap", [](TgaHeader& h) { colorMapped(h), h.colorMapType = 0; },
                   TGA_MISSING_COLOR_MAP},
        HeaderCase{"RleColorMappedWithoutMap",
                   [](TgaHeader& h) { colorMapped(h), h.colorMapType = 0, h.imageType = 9; },
                   TGA_MISSING_COLOR_MAP},
        HeaderCase{"TrueColourWithMap",
                   [](TgaHeader& h) { colorMapped(h), h.imageType = 2, h.pixelDepth = 24; },
                   TGA_EXTRA_COLOR_MAP},
        HeaderCase{"GreyRleWithMap", [](TgaHeader& h) { colorMapped(h), h.imageType = 11; },
                   TGA_EXTRA_COLOR_MAP},
        HeaderCase{"ColorMapLength0", [](TgaHeader& h) { colorMapped(h), h.colorMapLength = 0; },
                   TGA_EMPTY_COLOR_MAP},
        HeaderCase{"ColorMapDepth8", [](TgaHeader& h) { colorMapped(h), h.colorMapDepth = 8; },
                   TGA_BAD_COLOR_MAP_DEPTH},
        HeaderCase{"ColorMapDepth15", [](TgaHeader& h) { colorMapped(h), h.colorMapDepth = 15; },
                   TGA_BAD_COLOR_MAP_DEPTH},
        HeaderCase{"Width0", [](TgaHeader& h) { h.width = 0; }, TGA_ZERO_DIMENSIONS},
        HeaderCase{"Height0", [](TgaHeader& h) { h.height = 0; }, TGA_ZERO_DIMENSIONS},
        HeaderCase{"PixelDepth15", [](TgaHeader& h) { h.pixelDepth = 15; }, TGA_BAD_PIXEL_DEPTH},
        HeaderCase{"PixelDepth0", [](TgaHeader& h) { h.pixelDepth = 0; }, TGA_BAD_PIXEL_DEPTH},
        HeaderCase{"ColorMappedPixelDepth16", [](TgaHeader& h) { colorMapped(h), h.pixelDepth = 16; },
                   TGA_BAD_PIXEL_DEPTH},
        HeaderCase{"ColorMapTypeBeforeImageType", [](TgaHeader& h) { h.colorMapType = 7, h.imageType = 0; },
                   TGA_BAD_COLOR_MAP_TYPE},
        HeaderCase{"ImageTypeBeforeSize", [](TgaHeader& h) { h.imageType = 0, h.width = 0; },
                   TGA_NO_IMAGE_DATA},
        HeaderCase{"MapPresenceBeforeMapLength",
                   [](TgaHeader& h) { colorMapped(h), h.imageType = 10, h.colorMapLength = 0; },
                   TGA_EXTRA_COLOR_MAP},
        HeaderCase{"MapLengthBeforeMapDepth",
                   [](TgaHeader& h) { colorMapped(h), h.colorMapLength = 0, h.colorMapDepth = 8; },
                   TGA_EMPTY_COLOR_MAP},
        HeaderCase{"MapDepthBeforeSize",
                   [](TgaHeader& h) { colorMapped(h), h.colorMapDepth = 8, h.width = 0; },
                   TGA_BAD_COLOR_MAP_DEPTH},
        HeaderCase{"SizeBeforePixelDepth", [](TgaHeader& h) { h.height = 0, h.pixelDepth = 15; },
                   TGA_ZERO_DIMENSIONS}),
    caseName<HeaderCase>);

// pixelDepth 15 fails after imageType, width and height were accepted. The record still holds all
// four values as read, including the refused depth 15.
TEST(TgaRead, KeepsTheHeaderFieldsReadBeforeAFailure) {
    TgaHeader header;
    header.width = 7;
    header.height = 5;
    header.pixelDepth = 15;
    ReadResult result = readTgaBytes(header.bytes() + kPlenty);
    EXPECT_EQ(result.code, TGA_BAD_PIXEL_DEPTH);
    EXPECT_EQ(result.image.imageType, 2);
    EXPECT_EQ(result.image.width, 7);
    EXPECT_EQ(result.image.height, 5);
    EXPECT_EQ(result.image.pixelDepth, 15);
}

// The record holds a width and a pointer to a stack byte, and both are unchanged after the failed
// open, so nothing is written into the record before the file opens. No tgaFree follows, since the
// pointer was never allocated.
TEST(TgaRead, MissingFileGives1AndLeavesTheRecordAlone) {
    TempFolder dir;
    TgaImage image{};
    image.width = 1234;
    uint8_t pixel = 9;
    image.imageData = &pixel;
    EXPECT_EQ(tgaRead(&image, dir.file("missing.tga").c_str()), TGA_OPEN_FAILED);
    EXPECT_EQ(image.width, 1234);
    EXPECT_EQ(image.imageData, &pixel);
}

// A complete uncompressed colour-mapped file: 3 id bytes, 4 colour-map entries of 24 bits, 2 × 2 pixels.
Bytes colorMappedFile() {
    // 37 bytes in all: 18 header, 3 id, 12 map (4 × 3) and 4 index bytes for the 2 × 2 pixels.
    // idLength is the only change from colorMapped.
    TgaHeader header;
    colorMapped(header);
    header.idLength = 3;
    return header.bytes() + Bytes{'a', 'b', 'c'} + Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} +
           Bytes{3, 2, 1, 0};
}

// The default header followed by 12 pixel bytes (2 × 2 × 3), with no id or map: 30 bytes in all.
Bytes trueColorFile() {
    return TgaHeader{}.bytes() + Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

// The colour-mapped file must come back byte for byte: id, map entries, and the indices 3, 2, 1,
// 0, which are not looked up in the map.
TEST(TgaRead, ReadsIdColorMapAndPixelsInStoredOrder) {
    ReadResult result = readTgaBytes(colorMappedFile());
    ASSERT_EQ(result.code, TGA_OK);
    EXPECT_EQ(Bytes(result.image.imageId, result.image.imageId + 3), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(Bytes(result.image.colorMapData, result.image.colorMapData + 12),
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(pixelsOf(result.image), (Bytes{3, 2, 1, 0}));
    tgaFree(&result.image);

    // Bottom-to-top rows stay as stored: nothing is flipped while reading.
    result = readTgaBytes(trueColorFile());
    ASSERT_EQ(result.code, TGA_OK);
    EXPECT_EQ(result.image.imageDescriptor, 0);
    EXPECT_EQ(pixelsOf(result.image), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    tgaFree(&result.image);
    // Checked after tgaFree: freeing must also leave the three pointers null.
    expectNoBuffers(result.image);
}

// Every prefix shorter than the whole file must give TGA_END_OF_FILE and leave no buffers, even
// when the id or map was already read. That is 0 to 36 bytes for the colour-mapped file and 0 to
// 29 for the true-colour one, from the empty file through a header cut mid-field to a missing last
// pixel byte.
TEST(TgaRead, FileCutShortAnywhereGives2AndLeavesNoBuffers) {
    for (const Bytes& file : {colorMappedFile(), trueColorFile()}) {
        for (size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(length);
            ReadResult result = readTgaBytes(Bytes(file.begin(), file.begin() + length));
            EXPECT_EQ(result.code, TGA_END_OF_FILE);
            expectNoBuffers(result.image);
        }
    }
}

// With origin 16 and 16 entries, the map buffer holds indices 0 to 31. The first 16 entries are
// zero, and file entry i lands at index 16 + i. Index 20 is file entry 4, {4, 104, 204}, at byte
// 60, and index 31 holds the last entry, {15, 115, 215}.
TEST(TgaRead, ColorMapEntriesSitAtTheirOwnIndex) {
    TgaHeader header;
    colorMapped(header);
    header.colorMapOrigin = 16;
    header.colorMapLength = 16;
    header.width = 1;
    header.height = 1;
    Bytes entries;
    for (uint8_t i = 0; i < 16; ++i) {
        entries = entries + Bytes{i, static_cast<uint8_t>(i + 100), static_cast<uint8_t>(i + 200)};
    }
    ReadResult result = readTgaBytes(header.bytes() + entries + Bytes{20});
    ASSERT_EQ(result.code, TGA_OK);
    const uint8_t* map = result.image.colorMapData;
    EXPECT_EQ(Bytes(map, map + 16 * 3), Bytes(16 * 3, 0));
    EXPECT_EQ(Bytes(map + 20 * 3, map + 21 * 3), (Bytes{4, 104, 204}));
    EXPECT_EQ(Bytes(map + 31 * 3, map + 32 * 3), (Bytes{15, 115, 215}));
    tgaFree(&result.image);
}

// A header with no colour map and the given type, size and depth; the other fields keep their
// defaults.
TgaHeader rleHeader(uint8_t imageType, uint16_t width, uint16_t height, uint8_t pixelDepth) {
    TgaHeader header;
    header.imageType = imageType;
    header.width = width;
    header.height = height;
    header.pixelDepth = pixelDepth;
    return header;
}

// header and packets make up the file; pixels are the bytes decoding must give.
struct RleCase {
    const char* name;
    TgaHeader header;
    Bytes packets;
    Bytes pixels;
};
void PrintTo(const RleCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaRleDecoding : public testing::TestWithParam<RleCase> {};

// The file is the header followed directly by the packets, and the decoded pixels must match byte
// for byte.
TEST_P(TgaRleDecoding, GivesThePixelsThePacketsStandFor) {
    ReadResult result = readTgaBytes(GetParam().header.bytes() + GetParam().packets);
    ASSERT_EQ(result.code, TGA_OK);
    EXPECT_EQ(pixelsOf(result.image), GetParam().pixels);
    tgaFree(&result.image);
}

// A packet byte with the high bit set is a run: its low seven bits plus one give the count, and
// one pixel follows, so 0x83 repeats the next pixel 4 times. Without the high bit it is raw, with
// that many pixels following, so 0x01 gives 2. Packets cross row ends, and decoding stops once
// width × height pixels are filled, so trailing bytes are not read.
INSTANTIATE_TEST_SUITE_P(
    Packets, TgaRleDecoding,
    testing::Values(
        // 3 × 2 grey: a run of 4 crosses the first row's end, a raw packet of 2 ends the image.
        RleCase{"AcrossRowEnds", rleHeader(11, 3, 2, 8), {0x83, 7, 0x01, 8, 9}, {7, 7, 7, 7, 8, 9}},
        RleCase{"Bits16", rleHeader(10, 2, 1, 16), {0x81, 0x34, 0x12}, {0x34, 0x12, 0x34, 0x12}},
        RleCase{"Bits24", rleHeader(10, 2, 1, 24), {0x00, 1, 2, 3, 0x80, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        RleCase{"Bits32", rleHeader(10, 1, 2, 32), {0x81, 1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
        RleCase{"BytesAfterTheLastPacketAreNotRead", rleHeader(11, 2, 1, 8), {0x81, 5, 0xFF, 0xFF}, {5, 5}},
        // The file ends between packets: the pixels not reached are zero.
        RleCase{"EndsBetweenPacketsZeroFillsTheRest",
                rleHeader(11, 3, 2, 8),
                {0x81, 6, 0x00, 7},
                {6, 6, 7, 0, 0, 0}},
        RleCase{"NoPacketsAtAll", rleHeader(10, 2, 1, 24), {}, Bytes(6, 0)}),
    caseName<RleCase>);

// After the 12 map bytes, 0x82 repeats index 3 three times and 0x00 gives one raw index 2. That
// fills the 2 × 2 image with 8-bit indices.
TEST(TgaRead, RleColorMappedImageDecodesItsIndices) {
    TgaHeader header;
    colorMapped(header);
    header.imageType = 9;
    ReadResult result = readTgaBytes(header.bytes() + Bytes(12, 1) + Bytes{0x82, 3, 0x00, 2});
    ASSERT_EQ(result.code, TGA_OK);
    EXPECT_EQ(pixelsOf(result.image), (Bytes{3, 3, 3, 2}));
    tgaFree(&result.image);
}

// packets follow a 2 × 2 24-bit RLE header; code is the failure expected.
struct RleFaultCase {
    const char* name;
    Bytes packets;
    int code;
};
void PrintTo(const RleFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaRleFaults : public testing::TestWithParam<RleFaultCase> {};

// The image has 4 pixels, so any packet that runs past 4 is corrupt whether or not its pixel bytes
// are present.
TEST_P(TgaRleFaults, RefuseTheFileAndLeaveNoBuffers) {
    ReadResult result = readTgaBytes(rleHeader(10, 2, 2, 24).bytes() + GetParam().packets);
    EXPECT_EQ(result.code, GetParam().code);
    expectNoBuffers(result.image);
}

// The counts as traced: 0x04 asks for 5 raw pixels, 0x81 then 0x02 gives 2 + 3, 0x84 is a run of
// 5, and 0x00 then 0x83 gives 1 + 4. The last two cases stay within 4 pixels but lack bytes: the
// run pixel has 2 of its 3 bytes, and the two raw pixels have 5 of their 6.
INSTANTIATE_TEST_SUITE_P(
    Packets, TgaRleFaults,
    testing::Values(
        // Corrupt RLE is found before the pixels would be read, so the missing pixels are no end of file.
        RleFaultCase{"RawPacketPastTheEnd", {0x04}, TGA_CORRUPT_RLE},
        RleFaultCase{"RawPacketPastTheEndAfterOthers", {0x81, 1, 2, 3, 0x02}, TGA_CORRUPT_RLE},
        RleFaultCase{"RunPacketPastTheEnd", {0x84, 1, 2, 3}, TGA_CORRUPT_RLE},
        RleFaultCase{"RunPacketPastTheEndAfterOthers", {0x00, 1, 2, 3, 0x83, 4, 5, 6}, TGA_CORRUPT_RLE},
        RleFaultCase{"RunPixelCut", {0x81, 1, 2}, TGA_END_OF_FILE},
        RleFaultCase{"RawPixelsCut", {0x01, 1, 2, 3, 4, 5}, TGA_END_OF_FILE}),
    caseName<RleFaultCase>);

// tgaDecodeRle reads from an open stream positioned at the packets and writes into a caller buffer
// of 3 pixels. 0x00 stores 9, then the run 0x83 of 4 has room for only 2, stored as 5, 5, before
// the corrupt code is returned. The buffer is a test vector, so no tgaFree follows.
TEST(TgaDecodeRle, OverlongRunStoresThePixelsThatFitBefore15) {
    TempFolder dir;
    writeBytes(dir.file("packets"), {0x00, 9, 0x83, 5});
    TgaImage image{};
    image.width = 3;
    image.height = 1;
    image.pixelDepth = 8;
    Bytes pixels(3, 0);
    image.imageData = pixels.data();
    FILE* file = std::fopen(dir.file("packets").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(tgaDecodeRle(&image, file), TGA_CORRUPT_RLE);
    std::fclose(file);
    EXPECT_EQ(pixels, (Bytes{9, 5, 5}));
}

// Data that ends between packets leaves the rest zero, but a read that fails is no end of the data.
TEST(TgaDecodeRle, ReadErrorBeforeAPacketGives2) {
    // The stream is open for writing only, so reading the first packet byte fails with an error
    // instead of reaching a clean end. The decoder must return TGA_END_OF_FILE rather than
    // zero-fill the 2 pixels.
    TempFolder dir;
    FILE* unreadable = std::fopen(dir.file("write-only").c_str(), "wb");
    ASSERT_NE(unreadable, nullptr);
    TgaImage image{};
    image.width = 2;
    image.height = 1;
    image.pixelDepth = 8;
    Bytes pixels(2, 0);
    image.imageData = pixels.data();
    EXPECT_EQ(tgaDecodeRle(&image, unreadable), TGA_END_OF_FILE);
    std::fclose(unreadable);
}

// Image size and depth for a header with no pixel data after it, and the code expected.
struct SizeCase {
    const char* name;
    uint16_t width;
    uint16_t height;
    uint8_t pixelDepth;
    int code;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class TgaSizeLimit : public testing::TestWithParam<SizeCase> {};

// Images are held only while width × height × bits per pixel stays below 2^31; the RLE file with no
// packets shows the limit without needing the pixels.
TEST_P(TgaSizeLimit, RefusesImagesThatReach2To31Bits) {
    const SizeCase& size = GetParam();
    ReadResult result = readTgaBytes(rleHeader(10, size.width, size.height, size.pixelDepth).bytes());
    EXPECT_EQ(result.code, size.code);
    // Only a success holds a pixel buffer. tgaFree runs either way, on null pointers when the
    // image was refused.
    if (size.code == TGA_OK) {
        EXPECT_NE(result.image.imageData, nullptr);
    } else {
        expectNoBuffers(result.image);
    }
    tgaFree(&result.image);
}

// 2^31 bits is 256 MiB. 16384 × 4096 × 32 is exactly 2^31 and is refused. 65535 × 4096 × 8 = 2^31
// − 2^15 and 16384 × 4095 × 32 = 2^31 − 2^19 both pass and allocate just under 256 MiB. 65535 ×
// 4097 × 8 = 2,147,975,160, which is 491,512 over. Largest uses the biggest 16-bit size at 32
// bits.
INSTANTIATE_TEST_SUITE_P(Limit, TgaSizeLimit,
                         testing::Values(SizeCase{"Exactly2To31", 16384, 4096, 32, TGA_OUT_OF_MEMORY},
                                         SizeCase{"Largest", 65535, 65535, 32, TGA_OUT_OF_MEMORY},
                                         SizeCase{"WidestAt8Bits", 65535, 4097, 8, TGA_OUT_OF_MEMORY},
                                         SizeCase{"JustBelowAt8Bits", 65535, 4096, 8, TGA_OK},
                                         SizeCase{"JustBelowAt32Bits", 16384, 4095, 32, TGA_OK}),
                         caseName<SizeCase>);

// The file is only the 18-byte header. Getting the out-of-memory code shows the size check comes
// before any pixel read, which would otherwise hit the end of the file.
TEST(TgaSizeLimit, UncompressedImageAtTheLimitIsRefusedBeforeItsData) {
    TgaHeader header;
    header.width = 16384;
    header.height = 4096;
    header.pixelDepth = 32;
    ReadResult result = readTgaBytes(header.bytes());
    EXPECT_EQ(result.code, TGA_OUT_OF_MEMORY);
    expectNoBuffers(result.image);
}

} // namespace
