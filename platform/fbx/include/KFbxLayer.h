// Layers of a mesh and their elements (normals, UVs, materials, textures) as the file stores them:
// a mapping mode, a reference mode, a direct array and, for index-to-direct, an index array.
#pragma once

#include "KFbxMath.h"

#include <memory>
#include <vector>

class KFbxSurfaceMaterial;
class KFbxTexture;
namespace fbxscene {
class SceneBuilder;
}

// Out-of-range reads give a default-constructed value instead of reading out of bounds.
template <typename T>
class KFbxLayerElementArrayTemplate {
public:
    int GetCount() const { return static_cast<int>(mItems.size()); }
    T GetAt(int i) const { return i >= 0 && i < GetCount() ? mItems[static_cast<size_t>(i)] : T(); }
    T operator[](int i) const { return GetAt(i); }

private:
    friend class fbxscene::SceneBuilder;
    std::vector<T> mItems;
};

class KFbxLayerElement {
public:
    enum EMappingMode { eNONE = 0, eBY_CONTROL_POINT, eBY_POLYGON_VERTEX, eBY_POLYGON, eBY_EDGE, eALL_SAME };
    enum EReferenceMode { eDIRECT = 0, eINDEX, eINDEX_TO_DIRECT };
    // The channel a mesh query is about; eTEXTURE is the texture channel with its UVs.
    enum ELayerElementType { eUNDEFINED = 0, eNORMAL = 1, eMATERIAL = 2, eTEXTURE = 3 };

    EMappingMode GetMappingMode() const { return mMappingMode; }
    EReferenceMode GetReferenceMode() const { return mReferenceMode; }

private:
    friend class fbxscene::SceneBuilder;
    EMappingMode mMappingMode = eNONE;
    EReferenceMode mReferenceMode = eDIRECT;
};

template <typename T>
class KFbxLayerElementTemplate : public KFbxLayerElement {
public:
    const KFbxLayerElementArrayTemplate<T>& GetDirectArray() const { return mDirect; }
    const KFbxLayerElementArrayTemplate<int>& GetIndexArray() const { return mIndex; }

private:
    friend class fbxscene::SceneBuilder;
    KFbxLayerElementArrayTemplate<T> mDirect;
    KFbxLayerElementArrayTemplate<int> mIndex;
};

typedef KFbxLayerElementTemplate<KFbxVector4> KFbxLayerElementNormal;
typedef KFbxLayerElementTemplate<KFbxVector2> KFbxLayerElementUV;
typedef KFbxLayerElementTemplate<KFbxSurfaceMaterial*> KFbxLayerElementMaterial;
typedef KFbxLayerElementTemplate<KFbxTexture*> KFbxLayerElementTexture;

// Each getter gives null when the layer has no such element.
class KFbxLayer {
public:
    const KFbxLayerElementNormal* GetNormals() const { return mNormals.get(); }
    const KFbxLayerElementUV* GetUVs() const { return mUVs.get(); }
    const KFbxLayerElementMaterial* GetMaterials() const { return mMaterials.get(); }
    const KFbxLayerElementTexture* GetTextures() const { return mTextures.get(); }

private:
    friend class fbxscene::SceneBuilder;
    std::unique_ptr<KFbxLayerElementNormal> mNormals;
    std::unique_ptr<KFbxLayerElementUV> mUVs;
    std::unique_ptr<KFbxLayerElementMaterial> mMaterials;
    std::unique_ptr<KFbxLayerElementTexture> mTextures;
};
