// The written set: exactly the files the level loads, the same bytes on every run, and textures that
// come back through the game's own TGA sequence as they were painted.
#include "AssetSet.h"
#include "Models.h"
#include "Textures.h"

#include "TempFolder.h"

#include <TgaConvert.h>
#include <TgaImage.h>
#include <TgaRead.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace assetgen;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, which
// the emptiness check below catches.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AssetSet, WritesExactlyTheLevelsFilesWithTheSameBytesEveryRun) {
    // Two separate directories, so the byte comparison is between two independent runs.
    TempFolder first, second;
    ASSERT_EQ(writeAssetSet(first.path().string()), "");
    ASSERT_EQ(writeAssetSet(second.path().string()), "");

    const std::set<std::string> expected = {"Schachbrettkugel100.fbx",
                                            "AniTarvelinRun5.fbx",
                                            "AniSheepRun2.fbx",
                                            "Flag.fbx",
                                            "Rocket.fbx",
                                            "Level01Boden3.fbx",
                                            "Sky.fbx",
                                            "Level01Version6.fbx",
                                            "Oeltank.fbx",
                                            "AniWolfRun4.fbx",
                                            "checkerboard.tga",
                                            "Tarvelin.tga",
                                            "AniSheepRun2.tga",
                                            "Flag.tga",
                                            "Rocket.tga",
                                            "Terrain2.tga",
                                            "Skyred.tga",
                                            "orange.tga",
                                            "Oeltank.tga",
                                            "Wolf2.tga"};
    std::set<std::string> written;
    // Lists what was actually written, so a stray extra file fails the set comparison just as a
    // missing one does.
    for (const auto& entry : std::filesystem::directory_iterator(first.path())) {
        written.insert(entry.path().filename().string());
    }
    EXPECT_EQ(written, expected);

    for (const std::string& name : expected) {
        const std::string bytes = contents(first.path() / name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == contents(second.path() / name)) << name << " differs between two runs";
    }
}

TEST(AssetSet, ReportsADirectoryItCannotWriteTo) {
    TempFolder directory;
    // The target is a name inside the temporary folder that nothing created, so writing must fail
    // and return a non-empty message.
    EXPECT_NE(writeAssetSet(directory.file("missing")), "");
}

TEST(AssetSet, EveryModelNamesItsOwnTextureAndTheTexturesAreTheSet) {
    std::set<std::string> named, painted;
    for (const ModelAsset& asset : modelAssets()) {
        // Builds each model again and checks that the texture it records matches the file named in
        // its table entry.
        EXPECT_EQ(asset.build().textureFile, asset.textureFile) << asset.fbxFile;
        named.insert(asset.textureFile);
    }
    for (const TextureAsset& asset : textureAssets()) {
        painted.insert(asset.file);
    }
    // Set equality means every painted texture is named by some model and every named texture is
    // painted; a texture shared by two models counts once.
    EXPECT_EQ(named, painted);
}

// The texture as the game uploads it: read, flipped to bottom-up rows running left to right, and
// converted to 24-bit blue-green-red.
std::vector<std::uint8_t> readAsTheGameDoes(const std::string& path, TgaImage& image) {
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void.
    EXPECT_EQ(tgaRead(&image, path.c_str()), TGA_OK) << path;
    // Normalises the origin: after both flips the rows run bottom-up and left to right, whatever
    // origin the file recorded.
    if (tgaIsRightToLeft(&image)) {
        tgaFlipHorizontal(&image);
    }
    if (tgaIsTopToBottom(&image)) {
        tgaFlipVertical(&image);
    }
    // Grey files are widened here too, and bottomUpBgr expects each grey byte repeated three
    // times.
    tgaConvertDepth(&image, 24);
    // Copies the pixels out before tgaFree releases the library's buffer.
    std::vector<std::uint8_t> pixels(image.imageData, image.imageData + image.width * image.height * 3);
    tgaFree(&image);
    return pixels;
}

// The painted image with its rows from the bottom up, three bytes a pixel.
std::vector<std::uint8_t> bottomUpBgr(const Image& image) {
    // Grey kinds hold one byte a pixel; the colour kinds hold three.
    const int channels = (image.kind == TgaKind::Grey || image.kind == TgaKind::GreyRle) ? 1 : 3;
    std::vector<std::uint8_t> pixels;
    // Image stores rows from the top, so reading them in reverse gives the bottom-up order the
    // game's sequence produces.
    for (int row = image.height - 1; row >= 0; --row) {
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // For grey images, offset 0 serves all three outputs, so a 256 by 256 grey image
                // of 65536 bytes becomes 196608.
                pixels.push_back(image.pixels[(row * image.width + x) * channels + (channels == 3 ? c : 0)]);
            }
        }
    }
    return pixels;
}

bool powerOfTwo(int n) {
    // n & (n - 1) clears the lowest set bit, which leaves 0 only when a single bit is set: 256
    // gives 0, 384 gives 256.
    return n > 0 && (n & (n - 1)) == 0;
}

TEST(AssetSet, TexturesReadBackThroughTheGamesSequenceAsPainted) {
    TempFolder directory;
    std::set<int> imageTypes;
    for (const TextureAsset& asset : textureAssets()) {
        Image image = asset.paint();
        const std::string path = directory.file(asset.file);
        ASSERT_EQ(writeTexture(path, image), 0) << asset.file;
        TgaImage read{};
        const std::vector<std::uint8_t> pixels = readAsTheGameDoes(path, read);
        // Collects each file's stored image type, which the check after the loop compares with all
        // four forms.
        imageTypes.insert(read.imageType);
        EXPECT_EQ(read.width, image.width) << asset.file;
        EXPECT_EQ(read.height, image.height) << asset.file;
        EXPECT_EQ(read.pixelDepth, 24) << asset.file;
        EXPECT_TRUE(powerOfTwo(read.width) && powerOfTwo(read.height)) << asset.file;
        EXPECT_TRUE(pixels == bottomUpBgr(image)) << asset.file << " does not read back as painted";
    }
    // True colour, grey, and the run-length encoded form of each.
    EXPECT_EQ(imageTypes, (std::set<int>{2, 3, 10, 11}));
}

TEST(AssetSet, TheGrassTileWrapsBothWays) {
    // The ground repeats the tile edge to edge: its last row meets its first, its last column its
    // first, no harder than any two neighbouring rows or columns inside it do.
    Image grass;
    // If no asset has this name, grass stays empty and the width check stops the test.
    for (const TextureAsset& asset : textureAssets()) {
        if (std::string(asset.file) == "Terrain2.tga") {
            grass = asset.paint();
        }
    }
    ASSERT_GT(grass.width, 0);
    const int w = grass.width, h = grass.height;
    // Three bytes per pixel, since the grass tile is painted as TrueColour.
    const auto at = [&](int x, int y, int c) { return int(grass.pixels[(y * w + x) * 3 + c]); };
    // The mean difference between rows y and y + 1 (wrapping), and between columns x and x + 1.
    const auto rowStep = [&](int y) {
        double sum = 0;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                // The modulo pairs the last row with row 0, which is the seam the tile shows when
                // it repeats.
                sum += std::abs(at(x, y, c) - at(x, (y + 1) % h, c));
            }
        }
        // The mean absolute step per byte, taken over the 3 * w channel values in the row.
        return sum / (3 * w);
    };
    const auto columnStep = [&](int x) {
        double sum = 0;
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(at(x, y, c) - at((x + 1) % w, y, c));
            }
        }
        return sum / (3 * h);
    };
    double roughestRow = 0, roughestColumn = 0;
    // i + 1 < h keeps the seam pair out: for h = 512 the interior pairs run from rows 0-1 to
    // 510-511, while rowStep(511) compares row 511 with row 0.
    for (int i = 0; i + 1 < h; ++i) {
        roughestRow = std::max(roughestRow, rowStep(i));
    }
    for (int i = 0; i + 1 < w; ++i) {
        roughestColumn = std::max(roughestColumn, columnStep(i));
    }
    // The seam passes when it is no rougher than the roughest interior pair, checked separately
    // for rows and for columns.
    EXPECT_LE(rowStep(h - 1), roughestRow);
    EXPECT_LE(columnStep(w - 1), roughestColumn);
}

} // namespace
