// The level's textures, painted by code, and the one place that writes them as TGA files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// How a texture is stored, so that every path of the game's TGA reader is used by the set.
enum class TgaKind { TrueColour, TrueColourRle, Grey, GreyRle };

struct Image {
    int width = 0, height = 0;
    TgaKind kind = TgaKind::TrueColour;
    // Rows from the top, each left to right; blue, green, red per pixel, or one grey byte.
    std::vector<std::uint8_t> pixels;
};

struct TextureAsset {
    const char* file;
    Image (*paint)();
};

const std::vector<TextureAsset>& textureAssets();

// Returns the TGA writer's code: 0 on success.
int writeTexture(const std::string& path, Image& image);

} // namespace assetgen
