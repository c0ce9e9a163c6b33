// Feeds arbitrary bytes to the TGA reader as a file and runs what the game does with every texture.

#include "TempFolder.h"
#include "TgaConvert.h"
#include "TgaRead.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The reader takes a file name, so each input goes through a file in a folder of the run's own.
bool writeInput(const char* path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void loadLikeATexture(const char* path) {
    TgaImage image;
    if (tgaRead(&image, path) != TGA_OK) {
        return;
    }
    if (tgaIsRightToLeft(&image)) {
        tgaFlipHorizontal(&image);
    }
    if (tgaIsTopToBottom(&image)) {
        tgaFlipVertical(&image);
    }
    tgaConvertDepth(&image, 24);
    tgaFree(&image);
}

// A few header bytes can declare an image of hundreds of megabytes that decodes to zero fill; such
// inputs cost a second each and starve the search of the decoder's real paths. The size limit and its
// refusal are covered by the unit tests, so the fuzzer keeps to images of at most 65536 pixels.
bool declaresHugeImage(const uint8_t* data, size_t size) {
    if (size < 16) {
        return false;
    }
    const uint32_t width = data[12] | (data[13] << 8);
    const uint32_t height = data[14] | (data[15] << 8);
    return width * height > (1u << 16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (declaresHugeImage(data, size)) {
        return 0;
    }
    static const TempFolder folder;
    static const std::string path = folder.file("input.tga");
    if (writeInput(path.c_str(), data, size)) {
        loadLikeATexture(path.c_str());
    }
    return 0;
}
