// Everything an imported scene owns. Objects point at each other with plain pointers; all of them live
// exactly as long as this content.
#pragma once

#include "Curve.h"
#include "KFbxDeformer.h"
#include "KFbxNode.h"
#include "KFbxNodeAttribute.h"
#include "KFbxScene.h"
#include "KFbxSurfaceMaterial.h"
#include "KFbxTexture.h"

#include <deque>
#include <memory>
#include <vector>

namespace fbxscene {

struct SceneContent {
    std::unique_ptr<KFbxNode> root;
    std::vector<std::unique_ptr<KFbxNode>> nodes;
    std::vector<std::unique_ptr<KFbxNodeAttribute>> attributes;
    std::vector<std::unique_ptr<KFbxSurfaceMaterial>> materials;
    std::vector<std::unique_ptr<KFbxTexture>> textures;
    std::vector<std::unique_ptr<KFbxDeformer>> deformers;
    std::deque<Curve> curves;
    // Take 0 is "Default", the static pose; the file's takes follow in file order.
    std::vector<std::unique_ptr<KFbxTakeInfo>> takes;
    std::vector<std::unique_ptr<KString>> takeNames;
    int currentTake = 0;
};

} // namespace fbxscene
