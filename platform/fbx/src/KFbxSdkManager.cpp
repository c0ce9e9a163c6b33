/*
 * Creates the manager on the heap, returning null instead of throwing when allocation fails, and
 * frees it through Destroy.
 */
#include "KFbxSdkManager.h"

#include "KFbxImporter.h"
#include "KFbxScene.h"

#include <new>

KFbxSdkManager::KFbxSdkManager() = default;
KFbxSdkManager::~KFbxSdkManager() = default;

KFbxSdkManager* KFbxSdkManager::CreateKFbxSdkManager() {
    return new (std::nothrow) KFbxSdkManager();
}

void KFbxSdkManager::Destroy() {
    delete this;
}
