// Imports FBX text or fixture files through the public API, and builds the small hand-made files, for the
// scene tests.
#pragma once

#include "Fixtures.h"
#include "TempFolder.h"
#include "fbxsdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// A triangle (0 1 2) and a quad (1 3 4 2) over five control points.
inline const std::string kGeometry = "\t\tVertices: 0,0,0, 1,0,0, 0,1,0, 2,0,0, 2,1,0\n"
                                     "\t\tPolygonVertexIndex: 0,1,-3,1,3,4,-3\n";

// 6.x objects and connections, named as the file names them ("Model::" + name).
std::string meshModel(const std::string& name, const std::string& body);
std::string model(const std::string& name, const std::string& type, const std::string& body = "");
std::string connect(const std::string& child, const std::string& parent);

// A layer element with its modes and arrays; an empty index list leaves the index array out.
std::string element(const std::string& type, const std::string& mapping, const std::string& reference,
                    const std::string& directName, const std::string& direct, const std::string& index = "");
// Layer 0, listing one element of each type.
std::string layer(const std::vector<std::string>& types);

// A 6.x file whose one mesh "Shape" has kGeometry and then the given body.
std::string oneMesh(const std::string& body);

// A 6.x file whose mesh "Shape" is skinned by one cluster, with the given body, linked to "Bone".
std::string skinned(const std::string& clusterBody);

// A 6.x take moving one model along x; a non-negative key count is written as the channel's KeyCount.
std::string curveTake(const std::string& keys, int keyCount = -1);

// A 7.x file whose model "Thing" has its x translation animated, in the stack "Swing", by a curve with
// the given body; further objects follow the stack.
std::string swingingThing(const std::string& curveBody, const std::string& swingBody,
                          const std::string& moreObjects = "");

void expectVector(const KFbxVector4& actual, double x, double y, double z, double tolerance = 1e-12);

} // namespace scenetest
