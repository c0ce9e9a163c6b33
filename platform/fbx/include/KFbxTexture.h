// A texture object: the name of its image file, which the game may replace.
#pragma once

#include <string>

namespace fbxscene {
class SceneBuilder;
}

class KFbxTexture {
public:
    const char* GetName() const { return name.c_str(); }
    void SetFileName(const char* path) { fileName = path ? path : ""; }
    const char* GetFileName() const { return fileName.c_str(); }

    KFbxTexture(const KFbxTexture&) = delete;
    KFbxTexture& operator=(const KFbxTexture&) = delete;

private:
    friend class fbxscene::SceneBuilder;
    KFbxTexture() = default;
    std::string name;
    std::string fileName;
};
