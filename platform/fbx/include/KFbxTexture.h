// A texture object: the name of its image file, which the game may replace.
#pragma once

#include <string>

namespace fbxscene {
class SceneBuilder;
}

class KFbxTexture {
public:
    const char* GetName() const { return mName.c_str(); }
    void SetFileName(const char* fileName) { mFileName = fileName ? fileName : ""; }
    const char* GetFileName() const { return mFileName.c_str(); }

    KFbxTexture(const KFbxTexture&) = delete;
    KFbxTexture& operator=(const KFbxTexture&) = delete;

private:
    friend class fbxscene::SceneBuilder;
    KFbxTexture() = default;
    std::string mName;
    std::string mFileName;
};
