/*
 * Reads a whole file into memory, checks by its first bytes that it is FBX, and keeps the bytes
 * until Import parses them and builds a scene. The calls must come in the order Create,
 * Initialize, Import. Import consumes the bytes, so a second Import without a new Initialize is
 * refused. Each failure stores a one-line reason in `error` and returns false or null, and no
 * exception leaves these methods.
 */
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

// The file is opened at its end so that tellg gives its size; a size that is unknown (-1) or over
// 1 GiB is refused before any buffer is allocated.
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

// The manager owns the importer through its `importers` list and the caller gets a borrowed
// pointer; an allocation failure gives null.
KFbxImporter* KFbxImporter::Create(KFbxSdkManager* manager, const char* /*name*/) {
    if (manager == nullptr) {
        return nullptr;
    }
    try {
        manager->importers.emplace_back(new KFbxImporter());
        return manager->importers.back().get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool KFbxImporter::Initialize(const char* fileName) {
    // The state is reset first, so a failed Initialize leaves the importer uninitialised even
    // after an earlier success.
    initialized = false;
    bytes.clear();
    try {
        if (fileName == nullptr || !readFile(fileName, bytes)) {
            error = "the file cannot be read";
            return false;
        }
        if (!fbxdoc::looksLikeFbx(bytes)) {
            error = "not an FBX file";
            bytes.clear();
            return false;
        }
    } catch (const std::exception&) {
        error = "the file cannot be read";
        bytes.clear();
        return false;
    }
    error.clear();
    initialized = true;
    return true;
}

bool KFbxImporter::Import(KFbxScene* scene) {
    if (scene == nullptr || !initialized) {
        error = "no scene, or no file initialised";
        return false;
    }
    // The file's bytes live only as long as its import: a game keeps its importers for the whole run,
    // and the level's files alone are several megabytes.
    const std::vector<uint8_t> file = std::move(bytes);
    // The moved-from vector is cleared so that its state is definitely empty.
    bytes.clear();
    initialized = false;
    try {
        // The scene is emptied before parsing, so a failed parse or build leaves it empty rather
        // than holding the previous file's content.
        scene->Replace(fbxscene::SceneBuilder::emptyScene());
        fbxdoc::Document document;
        if (!fbxdoc::parseDocument(file, document, &error)) {
            return false;
        }
        scene->Replace(fbxscene::SceneBuilder::build(document));
    } catch (const std::exception& refusal) {
        // Refusals from the scene builder arrive as exceptions, and their text becomes the
        // reported reason.
        error = refusal.what();
        return false;
    }
    error.clear();
    return true;
}
