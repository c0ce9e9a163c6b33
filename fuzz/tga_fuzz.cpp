// Feeds arbitrary bytes to the TGA reader as a file and runs what the game does with every texture.

#include "TgaConvert.h"
#include "TgaRead.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The reader takes a file name, so the input goes through a file of its own in the working folder.
bool writeInput(const char* path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void loadLikeATexture(const char* path) {
    TgaImage image;
    if (tgaRead(&image, path) != TGA_OK)
        return;
    if (tgaIsRightToLeft(&image))
        tgaFlipHorizontal(&image);
    if (tgaIsTopToBottom(&image))
        tgaFlipVertical(&image);
    tgaConvertDepth(&image, 24);
    tgaFree(&image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[] = "fuzz_tga_XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        std::abort();
    close(descriptor);
    if (writeInput(path, data, size))
        loadLikeATexture(path);
    unlink(path);
    return 0;
}
