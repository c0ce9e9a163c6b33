// assetgen <output directory>: writes the demo level's models and textures.
#include "AssetSet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <output directory>\n");
        return 2;
    }
    const std::string failure = assetgen::writeAssetSet(argv[1]);
    if (!failure.empty()) {
        std::fprintf(stderr, "assetgen: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
