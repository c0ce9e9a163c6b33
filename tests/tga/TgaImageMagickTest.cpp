// The TGA module against ImageMagick 6 as an independent reader and writer of the same files.
//
// ImageMagick keeps a TGA's pixels in stored order and records the descriptor's orientation beside
// them; "-auto-orient" turns them into the picture as seen, top row first, so that is how its decodes
// are taken here.

#include "TgaConvert.h"
#include "TgaRead.h"
#include "TgaTestFiles.h"
#include "TgaWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

const uint16_t kPictureWidth = 17;
const uint16_t kPictureHeight = 9;

struct Rgba {
    uint8_t r, g, b, a;
    // Ordering by r, g, b, a lets Rgba serve as a std::map key when the picture's colours are
    // numbered.
    bool operator<(const Rgba& o) const { return std::tie(r, g, b, a) < std::tie(o.r, o.g, o.b, o.a); }
};

// 17 × 9, odd on purpose, as seen from its top-left corner: a few colours that tell every corner and
// row apart, with opaque, half-transparent and fully transparent pixels.
Rgba knownPixel(int x, int y) {
    // The tests run in this order, so the corners win over the regions. (0,8) is in both the
    // bottom row and x < 4 and takes 250,230,10 with alpha 0, while (16,8) is the transparent
    // black corner.
    if (x == 0 && y == 0) {
        return {255, 255, 255, 255};
    }
    if (x == kPictureWidth - 1 && y == kPictureHeight - 1) {
        return {0, 0, 0, 0};
    }
    if (y == kPictureHeight - 1 && x < 4) {
        return {250, 230, 10, 0};
    }
    if (x >= 2 && x <= 8 && y >= 2 && y <= 6) {
        return {30, 180, 60, 128};
    }
    if (x >= 12 && x <= 14) {
        return {20, 40, 220, 255};
    }
    return {200, 40, 20, 255};
}

// Row by row from the top, so the pixel at (x, y) is at index y × 17 + x. This matches the order
// of the decode made without -flip.
std::vector<Rgba> knownPicture() {
    std::vector<Rgba> picture;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            picture.push_back(knownPixel(x, y));
        }
    }
    return picture;
}

void runInFolder(const TempFolder& dir, const std::string& command) {
    // dir.file("") appends an empty name, which gives the folder path with a trailing separator.
    // The command runs in that folder, so its relative file names resolve there.
    const std::string line = "cd '" + dir.file("") + "' && " + command;
    // An ASSERT inside a void helper returns only from the helper. The failing command line is
    // printed with the failure.
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// ImageMagick's decode of a file as 8-bit RGBA, top row first; "-flip" makes it bottom row first.
std::vector<Rgba> imageMagickDecode(const TempFolder& dir, const std::string& file,
                                    const std::string& extra) {
    // Raw rgba output has no header, just 4 bytes per pixel, which the loop below splits into
    // pixels.
    runInFolder(dir, "convert " + file + " -auto-orient " + extra + " -depth 8 rgba:decoded.rgba");
    const Bytes bytes = readBytes(dir.file("decoded.rgba"));
    std::vector<Rgba> pixels;
    // The bound i + 3 < size takes only complete 4-byte groups, so a trailing partial group is
    // dropped.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    }
    return pixels;
}

// ImageMagick widens a 5-bit field to the full 8-bit range; this takes it back to its 5 bits.
int fiveBitsOf(uint8_t value) {
    // This inverts the widening v × 255 / 31 with rounding: 5-bit 30 widens to 247, and 247 × 31 /
    // 255 = 30.03 rounds back to 30.
    return static_cast<int>(std::lround(value * 31.0 / 255.0));
}

struct Orientation {
    const char* name;
    uint8_t bits;
};
void PrintTo(const Orientation& c, std::ostream* os) {
    *os << c.name;
}

// The names are ImageMagick's -orient values. The bits are the descriptor's orientation bits: 0x10
// for right to left, 0x20 for top to bottom.
const Orientation kOrientations[] = {
    {"BottomLeft", 0x00}, {"BottomRight", 0x10}, {"TopLeft", 0x20}, {"TopRight", 0x30}};

// ---- ImageMagick writes, the module reads ----

struct WrittenByImageMagick {
    const char* name;
    const char* options;
    uint8_t imageType;
    uint8_t pixelDepth;
    uint8_t colorMapDepth;
    // The depth of the colours themselves: the colour map's where there is one.
    uint8_t colorDepth() const { return colorMapDepth != 0 ? colorMapDepth : pixelDepth; }
};
void PrintTo(const WrittenByImageMagick& c, std::ostream* os) {
    *os << c.name;
}

// With -depth 5, ImageMagick stores 5-bit fields, as 16-bit pixels or, with a palette, as 16-bit
// map entries. The last three fields of each entry are what expectHeader checks in the written
// file.
const WrittenByImageMagick kImageMagickFiles[] = {
    {"Palette", "-type Palette", 1, 8, 24},
    {"Palette16", "-type Palette -depth 5", 1, 8, 16},
    {"TrueColor16", "-type TrueColor -depth 5", 2, 16, 0},
    {"TrueColorAlpha16", "-type TrueColorAlpha -depth 5", 2, 16, 0},
    {"TrueColor24", "-type TrueColor", 2, 24, 0},
    {"TrueColorAlpha32", "-type TrueColorAlpha", 2, 32, 0},
    {"Grayscale", "-type Grayscale", 3, 8, 0},
    {"RlePalette", "-compress RLE -type Palette", 9, 8, 24},
    {"RlePalette16", "-compress RLE -type Palette -depth 5", 9, 8, 16},
    {"RleTrueColor16", "-compress RLE -type TrueColor -depth 5", 10, 16, 0},
    {"RleTrueColor24", "-compress RLE -type TrueColor", 10, 24, 0},
    {"RleTrueColorAlpha32", "-compress RLE -type TrueColorAlpha", 10, 32, 0},
    {"RleGrayscale", "-compress RLE -type Grayscale", 11, 8, 0},
};

using ReadCase = std::tuple<WrittenByImageMagick, Orientation>;

class TgaReadsImageMagickFiles : public testing::TestWithParam<ReadCase> {
protected:
    // The known picture as raw RGBA, top row first, for convert to read with -size 17x9.
    void SetUp() override {
        Bytes rgba;
        for (const Rgba& pixel : knownPicture()) {
            rgba = rgba + Bytes{pixel.r, pixel.g, pixel.b, pixel.a};
        }
        writeBytes(dir.file("picture.rgba"), rgba);
    }

    TempFolder dir;
};

// The header bytes prove that the file is of the kind the case claims.
void expectHeader(const Bytes& file, const WrittenByImageMagick& kind, uint8_t orientation) {
    // In the header, byte 1 is the colour-map type, byte 2 the image type, byte 7 the map entry
    // depth, byte 16 the pixel depth and byte 17 the descriptor, whose bits 4 and 5 hold the
    // orientation.
    ASSERT_GE(file.size(), 18u);
    EXPECT_EQ(file[2], kind.imageType);
    EXPECT_EQ(file[1], kind.colorMapDepth != 0 ? 1 : 0);
    EXPECT_EQ(file[7], kind.colorMapDepth);
    EXPECT_EQ(file[16], kind.pixelDepth);
    EXPECT_EQ(file[17] & 0x30, orientation);
}

TEST_P(TgaReadsImageMagickFiles, TextureSequenceGivesImageMagicksPixels) {
    const WrittenByImageMagick& kind = std::get<0>(GetParam());
    const Orientation& orientation = std::get<1>(GetParam());
    runInFolder(dir, std::string("convert -size 17x9 -depth 8 rgba:picture.rgba ") + kind.options +
                         " -orient " + orientation.name + " im.tga");
    expectHeader(readBytes(dir.file("im.tga")), kind, orientation.bits);
    // -flip puts ImageMagick's rows bottom first, the same order the flips below leave the
    // module's pixels in.
    const std::vector<Rgba> expected = imageMagickDecode(dir, "im.tga", "-flip");

    ReadResult result = readTga(dir.file("im.tga"));
    ASSERT_EQ(result.code, TGA_OK) << tgaErrorText(result.code);
    TgaImage& image = result.image;
    ASSERT_EQ(image.width, kPictureWidth);
    ASSERT_EQ(image.height, kPictureHeight);
    // These are the same flips as the texture sequence, so the pixels end bottom up and left to
    // right.
    if (tgaIsRightToLeft(&image)) {
        tgaFlipHorizontal(&image);
    }
    if (tgaIsTopToBottom(&image)) {
        tgaFlipVertical(&image);
    }
    // Alpha counts where the file declares alpha bits; the texture sequence drops it, so take it first.
    const bool compareAlpha = tgaAlphaBits(&image) > 0 && image.pixelDepth >= 16;
    std::vector<uint8_t> alpha(kPictureWidth * kPictureHeight);
    for (size_t i = 0; compareAlpha && i < alpha.size(); ++i) {
        // Null pointers skip blue, green and red, so only alpha is unpacked. The offset i × depth
        // / 8 walks the pixels in their flipped order.
        tgaUnpackPixel(image.imageData + i * image.pixelDepth / 8, image.pixelDepth, nullptr, nullptr,
                       nullptr, &alpha[i]);
    }
    // Colour-mapped files are unmapped here too, so every kind ends as 3 bytes per pixel in
    // blue-green-red order.
    ASSERT_EQ(tgaConvertDepth(&image, 24), TGA_OK);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kPictureWidth * kPictureHeight));

    for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) {
        SCOPED_TRACE(testing::Message()
                     << "pixel " << i % kPictureWidth << "," << i / kPictureWidth << " from the bottom");
        const uint8_t* bgr = image.imageData + i * 3;
        // A 16-bit colour widens by 8, so its low 3 bits must be zero and its top 5 bits must
        // equal ImageMagick's value reduced to 5 bits. For example, field 31 gives 248, and 248 /
        // 8 = 31 matches 255 reduced to 31.
        if (kind.colorDepth() == 16) {
            EXPECT_EQ(Bytes({static_cast<uint8_t>(bgr[2] % 8), static_cast<uint8_t>(bgr[1] % 8),
                             static_cast<uint8_t>(bgr[0] % 8)}),
                      Bytes(3, 0));
            EXPECT_EQ(std::vector<int>({bgr[2] / 8, bgr[1] / 8, bgr[0] / 8}),
                      std::vector<int>(
                          {fiveBitsOf(expected[i].r), fiveBitsOf(expected[i].g), fiveBitsOf(expected[i].b)}));
        } else {
            // The module's bytes are blue, green, red, so they are read backwards to compare with
            // red, green, blue.
            EXPECT_EQ(Bytes({bgr[2], bgr[1], bgr[0]}), Bytes({expected[i].r, expected[i].g, expected[i].b}));
        }
        if (compareAlpha) {
            EXPECT_EQ(alpha[i], expected[i].a);
        }
    }
    tgaFree(&image);
}

std::string readCaseName(const testing::TestParamInfo<ReadCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Combine crosses the 13 ImageMagick kinds with the 4 orientations, giving 52 cases named
// kind_orientation.
INSTANTIATE_TEST_SUITE_P(EveryType, TgaReadsImageMagickFiles,
                         testing::Combine(testing::ValuesIn(kImageMagickFiles),
                                          testing::ValuesIn(kOrientations)),
                         readCaseName);

// ---- the module writes, ImageMagick reads ----

struct WrittenByModule {
    const char* name;
    uint8_t imageType;
    uint8_t pixelDepth;
    uint8_t colorMapDepth;
};
void PrintTo(const WrittenByModule& c, std::ostream* os) {
    *os << c.name;
}

const WrittenByModule kModuleFiles[] = {
    {"ColorMapped16", 1, 8, 16},
    {"ColorMapped24", 1, 8, 24},
    {"ColorMapped32", 1, 8, 32},
    {"TrueColor16", 2, 16, 0},
    {"TrueColor24", 2, 24, 0},
    {"TrueColor32", 2, 32, 0},
    {"Grey", 3, 8, 0},
    {"RleColorMapped16", 9, 8, 16},
    {"RleColorMapped24", 9, 8, 24},
    {"RleColorMapped32", 9, 8, 32},
    {"RleTrueColor16", 10, 16, 0},
    {"RleTrueColor24", 10, 24, 0},
    {"RleTrueColor32", 10, 32, 0},
    {"RleGrey", 11, 8, 0},
};

using WriteCase = std::tuple<WrittenByModule, Orientation>;

class ImageMagickReadsModuleFiles : public testing::TestWithParam<WriteCase> {
protected:
    TempFolder dir;
};

// Grey files carry the known picture's green channel.
Rgba asWritten(const Rgba& pixel, uint8_t imageType) {
    // The grey level is the green channel with no alpha, so the expected decode has green in all
    // three components and alpha 255.
    return imageType == 3 || imageType == 11 ? Rgba{pixel.g, pixel.g, pixel.g, 255} : pixel;
}

// Stores one pixel of the picture at depth bits: grey, colour-map index or packed colour.
void storePixel(uint8_t* out, const Rgba& pixel, const WrittenByModule& kind,
                const std::map<Rgba, uint8_t>& palette) {
    // The palette was built from this same picture, so at() finds every pixel. An 8-bit kind
    // without a map stores green as the grey level.
    if (kind.colorMapDepth != 0) {
        *out = palette.at(pixel);
    } else if (kind.pixelDepth == 8) {
        *out = pixel.g;
    } else {
        tgaPackPixel(out, kind.pixelDepth, pixel.b, pixel.g, pixel.r, pixel.a);
    }
}

TEST_P(ImageMagickReadsModuleFiles, ImageMagickSeesTheKnownPicture) {
    const WrittenByModule& kind = std::get<0>(GetParam());
    const Orientation& orientation = std::get<1>(GetParam());
    const std::vector<Rgba> picture = knownPicture();

    // The picture's colours, numbered in order, and their colour-map entries.
    std::map<Rgba, uint8_t> palette;
    for (const Rgba& pixel : picture) {
        palette.emplace(pixel, 0);
    }
    Bytes entries;
    uint8_t next = 0;
    for (auto& [color, index] : palette) {
        index = next++;
        if (kind.colorMapDepth == 0) {
            continue;
        }
        // Four bytes hold the widest entry. Only colorMapDepth / 8 of them are appended, in index
        // order, so entry k belongs to index k at origin 0.
        uint8_t entry[4];
        tgaPackPixel(entry, kind.colorMapDepth, color.b, color.g, color.r, color.a);
        entries.insert(entries.end(), entry, entry + kind.colorMapDepth / 8);
    }

    // Lay the picture out in the storage order the descriptor states.
    const size_t pixelSize = kind.pixelDepth / 8;
    Bytes stored(picture.size() * pixelSize);
    const bool rightToLeft = orientation.bits & 0x10;
    const bool topToBottom = orientation.bits & 0x20;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            // The picture position (x, y) counts from the top left; column and row are where the
            // descriptor says that pixel is stored. Stored bottom to top and right to left, the
            // top-left pixel (0,0) goes to row 8, column 16, the last stored pixel.
            const int column = rightToLeft ? kPictureWidth - 1 - x : x;
            const int row = topToBottom ? y : kPictureHeight - 1 - y;
            storePixel(&stored[(row * kPictureWidth + column) * pixelSize], picture[y * kPictureWidth + x],
                       kind, palette);
        }
    }

    // The descriptor also carries the alpha-bit count: 8 for 32-bit pixels, 1 for 16-bit pixels, 0
    // otherwise.
    TgaImage image = ownedImage(kind.imageType, kPictureWidth, kPictureHeight, kind.pixelDepth, stored,
                                orientation.bits | (kind.pixelDepth == 32   ? 8
                                                    : kind.pixelDepth == 16 ? 1
                                                                            : 0));
    if (kind.colorMapDepth != 0) {
        addColorMap(image, 0, kind.colorMapDepth, entries);
    }
    ASSERT_EQ(tgaWrite(dir.file("module.tga").c_str(), &image), TGA_OK);
    tgaFree(&image);

    // No -flip here: the decode comes top row first, matching the picture's own order.
    const std::vector<Rgba> decoded = imageMagickDecode(dir, "module.tga", "");
    ASSERT_EQ(decoded.size(), picture.size());
    const uint8_t depth = kind.colorMapDepth != 0 ? kind.colorMapDepth : kind.pixelDepth;
    for (size_t i = 0; i < picture.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "pixel " << i % kPictureWidth << "," << i / kPictureWidth);
        const Rgba want = asWritten(picture[i], kind.imageType);
        const Rgba& got = decoded[i];
        // want >> 3 keeps the 5 bits the pack stores, and ImageMagick's widened value is taken
        // back to 5 bits before comparing.
        if (depth == 16) {
            EXPECT_EQ(std::vector<int>({fiveBitsOf(got.r), fiveBitsOf(got.g), fiveBitsOf(got.b)}),
                      std::vector<int>({want.r >> 3, want.g >> 3, want.b >> 3}));
        } else {
            EXPECT_EQ(Bytes({got.r, got.g, got.b}), Bytes({want.r, want.g, want.b}));
        }
        // Alpha is compared exactly whenever the colours are 32-bit, whether as pixels or as map
        // entries. 16-bit true colour keeps only one alpha bit, and other kinds are not compared
        // at all.
        if (depth == 32) {
            EXPECT_EQ(got.a, want.a);
        } else if (kind.pixelDepth == 16) {
            // 16-bit true-colour files declare their one alpha bit.
            EXPECT_EQ(got.a, want.a > 127 ? 255 : 0);
        }
    }
}

std::string writeCaseName(const testing::TestParamInfo<WriteCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// 14 module kinds crossed with 4 orientations give 56 cases.
INSTANTIATE_TEST_SUITE_P(EveryType, ImageMagickReadsModuleFiles,
                         testing::Combine(testing::ValuesIn(kModuleFiles), testing::ValuesIn(kOrientations)),
                         writeCaseName);

} // namespace
