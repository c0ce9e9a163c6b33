// Loading a 1024 × 1024 texture the way the game does: read, flip to bottom-up rows, convert to
// 24 bits. Bytes processed are the decoded pixels at the file's own depth.

#include "TempFolder.h"
#include "TgaConvert.h"
#include "TgaRead.h"
#include "TgaWrite.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const uint16_t kSize = 1024;

// Tiles of flat colour with a sprinkle of detail, as painted textures tend to be, so that RLE files
// hold long runs and short raw stretches both.
std::vector<uint8_t> texturePixels(int bytesPerPixel) {
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(kSize) * kSize * bytesPerPixel);
    for (unsigned y = 0; y < kSize; ++y) {
        for (unsigned x = 0; x < kSize; ++x) {
            const unsigned tile = (x / 32) * 131 + (y / 32) * 71;
            const unsigned detail = (x * 7 + y * 13) % 11 == 0 ? (x ^ y) & 0x1F : 0;
            pixels.push_back(static_cast<uint8_t>(tile * 3 + detail));
            pixels.push_back(static_cast<uint8_t>(tile * 5 + detail));
            pixels.push_back(static_cast<uint8_t>(tile * 7));
            if (bytesPerPixel == 4) {
                pixels.push_back(static_cast<uint8_t>((tile & 1) ? 255 : 128));
            }
        }
    }
    return pixels;
}

// The two texture files, written once by the module's own writer and removed at exit.
class TextureFiles {
public:
    TextureFiles() {
        std::vector<uint8_t> rgba = texturePixels(4);
        std::vector<uint8_t> bgr = texturePixels(3);
        if (tgaWriteBgrRle(rle32().c_str(), rgba.data(), kSize, kSize, 32) != TGA_OK ||
            tgaWriteBgr(raw24().c_str(), bgr.data(), kSize, kSize, 24) != TGA_OK) {
            std::abort();
        }
    }
    std::string rle32() const { return folder.file("rle32.tga"); }
    std::string raw24() const { return folder.file("raw24.tga"); }

private:
    TempFolder folder;
};

const TextureFiles& textureFiles() {
    static const TextureFiles files;
    return files;
}

void loadTexture(benchmark::State& state, const std::string& path) {
    int64_t bytes = 0;
    for (auto _ : state) {
        TgaImage image;
        if (tgaRead(&image, path.c_str()) != TGA_OK) {
            state.SkipWithError("cannot read the texture");
            return;
        }
        bytes += int64_t(image.width) * image.height * image.pixelDepth / 8;
        if (tgaIsRightToLeft(&image)) {
            tgaFlipHorizontal(&image);
        }
        if (tgaIsTopToBottom(&image)) {
            tgaFlipVertical(&image);
        }
        tgaConvertDepth(&image, 24);
        benchmark::DoNotOptimize(image.imageData);
        tgaFree(&image);
    }
    state.SetBytesProcessed(bytes);
}

void BM_Load32BitRleTexture(benchmark::State& state) {
    loadTexture(state, textureFiles().rle32());
}

void BM_Load24BitUncompressedTexture(benchmark::State& state) {
    loadTexture(state, textureFiles().raw24());
}

} // namespace

BENCHMARK(BM_Load32BitRleTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load24BitUncompressedTexture)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
