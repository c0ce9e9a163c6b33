// The manager owns every importer and scene created from it; Destroy() ends them all.
#pragma once

#include <memory>
#include <vector>

class KFbxImporter;
class KFbxScene;

class KFbxSdkManager {
public:
    static KFbxSdkManager* CreateKFbxSdkManager();
    void Destroy();

    KFbxSdkManager(const KFbxSdkManager&) = delete;
    KFbxSdkManager& operator=(const KFbxSdkManager&) = delete;

private:
    friend class KFbxImporter;
    friend class KFbxScene;
    KFbxSdkManager();
    ~KFbxSdkManager();

    std::vector<std::unique_ptr<KFbxImporter>> importers;
    std::vector<std::unique_ptr<KFbxScene>> scenes;
};
