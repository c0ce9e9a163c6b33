// An imported scene: the node tree under its root, the takes of the file and the take that node
// transforms are evaluated in.
#pragma once

#include "KFbxContainers.h"
#include "KTime.h"

#include <memory>

class KFbxSdkManager;
class KFbxNode;
namespace fbxscene {
struct SceneContent;
}

class KFbxTakeInfo {
public:
    KString mName;
    KTimeSpan mLocalTimeSpan;
    KTimeSpan mReferenceTimeSpan;
};

class KFbxScene {
public:
    static KFbxScene* Create(KFbxSdkManager* manager, const char* name);

    KFbxNode* GetRootNode() const;

    // Empties the array, then lists "Default" (the static pose) and the file's takes in file order.
    // The strings belong to the scene: the caller does not delete them.
    void FillTakeNameArray(KArrayTemplate<KString*>& names) const;
    // False (and no change) for a name that is not a take of this scene.
    bool SetCurrentTake(const char* takeName);
    // Null for a name that is not a take of this scene; "Default" has empty spans.
    KFbxTakeInfo* GetTakeInfo(const char* takeName) const;

    ~KFbxScene();
    KFbxScene(const KFbxScene&) = delete;
    KFbxScene& operator=(const KFbxScene&) = delete;

private:
    friend class KFbxImporter;
    KFbxScene();
    void Replace(std::unique_ptr<fbxscene::SceneContent> content);

    std::unique_ptr<fbxscene::SceneContent> content;
};
