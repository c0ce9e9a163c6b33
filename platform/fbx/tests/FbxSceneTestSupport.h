// Imports FBX text or fixture files through the public API, for the scene tests.
#pragma once

#include "fbxsdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace scenetest {

inline const std::string kFixtures = HERDER_FBX_FIXTURES;

#define SKIP_WITHOUT_FIXTURES()                                                                              \
    do {                                                                                                     \
        if (!std::filesystem::is_directory(scenetest::kFixtures)) {                                          \
            GTEST_SKIP() << "no fixture folder " << scenetest::kFixtures;                                    \
        }                                                                                                    \
    } while (false)

// A manager with one importer and one scene; the test's temporary files go to a folder of its own.
class Reader {
public:
    Reader() : mManager(KFbxSdkManager::CreateKFbxSdkManager()) {
        mImporter = KFbxImporter::Create(mManager, "");
        mScene = KFbxScene::Create(mManager, "");
    }
    ~Reader() {
        mManager->Destroy();
        if (!mFolder.empty()) {
            std::filesystem::remove_all(mFolder);
        }
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool importFile(const std::string& path) {
        return mImporter->Initialize(path.c_str()) && mImporter->Import(mScene);
    }
    bool importFixture(const std::string& name) { return importFile(kFixtures + "/" + name); }
    bool importText(const std::string& text) {
        if (mFolder.empty()) {
            char pattern[] = "/tmp/fbx_scene_test_XXXXXX";
            mFolder = mkdtemp(pattern);
        }
        const std::string path = mFolder + "/scene.fbx";
        std::ofstream(path, std::ios::binary) << text;
        return importFile(path);
    }

    KFbxScene& scene() { return *mScene; }
    KFbxImporter& importer() { return *mImporter; }
    KFbxNode* root() { return mScene->GetRootNode(); }
    // The first node of that name anywhere in the tree, or null.
    KFbxNode* node(const std::string& name) { return find(root(), name); }
    KFbxMesh* mesh(const std::string& name) {
        KFbxNode* found = node(name);
        return found != nullptr ? found->GetMesh() : nullptr;
    }

private:
    static KFbxNode* find(KFbxNode* node, const std::string& name) {
        if (name == node->GetName()) {
            return node;
        }
        for (int i = 0; i < node->GetChildCount(); ++i) {
            if (KFbxNode* found = find(node->GetChild(i), name)) {
                return found;
            }
        }
        return nullptr;
    }

    KFbxSdkManager* mManager;
    KFbxImporter* mImporter;
    KFbxScene* mScene;
    std::string mFolder;
};

// An ASCII 6.1 file with the given objects, connections and takes sections' bodies.
inline std::string fbx6(const std::string& objects, const std::string& connections,
                        const std::string& takes = "") {
    return "; FBX 6.1.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: "
           "6100\n}\n"
           "Objects:  {\n" +
           objects + "}\nConnections:  {\n" + connections + "}\nTakes:  {\n" + takes + "}\n";
}

// An ASCII 7.4 file with the given definitions, objects and connections sections' bodies.
inline std::string fbx7(const std::string& objects, const std::string& connections,
                        const std::string& definitions = "") {
    return "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: "
           "7400\n}\n"
           "Definitions:  {\n" +
           definitions + "}\nObjects:  {\n" + objects + "}\nConnections:  {\n" + connections + "}\n";
}

} // namespace scenetest
