/*
 * Writes each model as FBX text and each texture through writeTexture into the given directory,
 * stopping at the first file that fails and returning a message that names it.
 */
#include "AssetSet.h"

#include "Models.h"
#include "Textures.h"

#include <fstream>

namespace assetgen {

std::string writeAssetSet(const std::string& directory) {
    for (const ModelAsset& asset : modelAssets()) {
        const std::string path = directory + "/" + asset.fbxFile;
        std::ofstream file(path, std::ios::binary);
        file << fbxText(asset.build());
        // A stream that failed to open also fails here, so an unopenable path is reported too.
        if (!file.flush())
            return "cannot write " + path;
    }
    for (const TextureAsset& asset : textureAssets()) {
        const std::string path = directory + "/" + asset.file;
        Image image = asset.paint();
        if (writeTexture(path, image) != 0)
            return "cannot write " + path;
    }
    return {};
}

} // namespace assetgen
