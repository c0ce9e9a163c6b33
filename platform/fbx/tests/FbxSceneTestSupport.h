// Imports FBX text or fixture files through the public API, for the scene tests.
#pragma once

#include "Fixtures.h"
#include "TempFolder.h"
#include "fbxsdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace scenetest {

#define SKIP_WITHOUT_FIXTURES()                                                                              \
    do {                                                                                                     \
        if (!haveFbxFixtures()) {                                                                            \
            GTEST_SKIP() << "no fixture folder " << fbxFixtureFolder();                                      \
        }                                                                                                    \
    } while (false)

// A manager with one importer and one scene; the test's temporary files go to a folder of its own.
class Reader {
public:
    Reader() : manager(KFbxSdkManager::CreateKFbxSdkManager()) {
        fbxImporter = KFbxImporter::Create(manager, "");
        fbxScene = KFbxScene::Create(manager, "");
    }
    ~Reader() { manager->Destroy(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool importFile(const std::string& path) {
        return fbxImporter->Initialize(path.c_str()) && fbxImporter->Import(fbxScene);
    }
    bool importFixture(const std::string& name) { return importFile((fbxFixtureFolder() / name).string()); }
    bool importText(const std::string& text) {
        const std::string path = folder.file("scene.fbx");
        writeFile(path, text);
        return importFile(path);
    }

    KFbxScene& scene() { return *fbxScene; }
    KFbxImporter& importer() { return *fbxImporter; }
    KFbxNode* root() { return fbxScene->GetRootNode(); }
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

    KFbxSdkManager* manager;
    KFbxImporter* fbxImporter;
    KFbxScene* fbxScene;
    TempFolder folder;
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
