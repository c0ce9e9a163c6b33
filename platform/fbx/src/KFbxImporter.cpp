#include "KFbxImporter.h"

#include "FbxDocument.h"
#include "KFbxScene.h"
#include "KFbxSdkManager.h"
#include "SceneBuilder.h"

#include <exception>
#include <fstream>
#include <iterator>

namespace {

// Larger files are refused before reading: no model of the game comes near.
constexpr std::streamoff kMaxFileSize = std::streamoff(1) << 30;

bool readFile(const char* fileName, std::vector<uint8_t>& bytes) {
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file) {
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxFileSize) {
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

} // namespace

KFbxImporter::~KFbxImporter() = default;

KFbxImporter* KFbxImporter::Create(KFbxSdkManager* manager, const char* /*name*/) {
    if (manager == nullptr) {
        return nullptr;
    }
    try {
        manager->mImporters.emplace_back(new KFbxImporter());
        return manager->mImporters.back().get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool KFbxImporter::Initialize(const char* fileName) {
    mInitialized = false;
    mBytes.clear();
    try {
        if (fileName == nullptr || !readFile(fileName, mBytes)) {
            mError = "the file cannot be read";
            return false;
        }
        if (!fbxdoc::looksLikeFbx(mBytes)) {
            mError = "not an FBX file";
            mBytes.clear();
            return false;
        }
    } catch (const std::exception&) {
        mError = "the file cannot be read";
        mBytes.clear();
        return false;
    }
    mError.clear();
    mInitialized = true;
    return true;
}

bool KFbxImporter::Import(KFbxScene* scene) {
    if (scene == nullptr || !mInitialized) {
        mError = "no scene, or no file initialised";
        return false;
    }
    try {
        scene->Replace(fbxscene::SceneBuilder::emptyScene());
        fbxdoc::Document document;
        if (!fbxdoc::parseDocument(mBytes, document, &mError)) {
            return false;
        }
        scene->Replace(fbxscene::SceneBuilder::build(document));
    } catch (const std::exception& error) {
        mError = error.what();
        return false;
    }
    mError.clear();
    return true;
}
