// Layers of a mesh with their material and texture elements, each a direct array of the objects. The
// normals and UVs of layer 0 are resolved per control point and per polygon corner by the mesh itself.
#pragma once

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
    int GetCount() const { return static_cast<int>(items.size()); }
    T GetAt(int i) const { return i >= 0 && i < GetCount() ? items[static_cast<size_t>(i)] : T(); }
    T operator[](int i) const { return GetAt(i); }

private:
    friend class fbxscene::SceneBuilder;
    std::vector<T> items;
};

class KFbxLayerElement {
public:
    // How a file maps an element's entries onto the mesh, and whether it goes through an index array.
    enum EMappingMode { eNONE = 0, eBY_CONTROL_POINT, eBY_POLYGON_VERTEX, eBY_POLYGON, eBY_EDGE, eALL_SAME };
    enum EReferenceMode { eDIRECT = 0, eINDEX, eINDEX_TO_DIRECT };
    // The channel a mesh query is about; eDIFFUSE_TEXTURES is the texture channel with its UVs. eTEXTURE
    // names the same channel for code written against this reader's first spelling.
    enum ELayerElementType {
        eUNDEFINED = 0,
        eNORMAL = 1,
        eMATERIAL = 2,
        eDIFFUSE_TEXTURES = 3,
        eTEXTURE = eDIFFUSE_TEXTURES
    };
};

template <typename T>
class KFbxLayerElementTemplate : public KFbxLayerElement {
public:
    KFbxLayerElementArrayTemplate<T>& GetDirectArray() { return direct; }
    const KFbxLayerElementArrayTemplate<T>& GetDirectArray() const { return direct; }

private:
    friend class fbxscene::SceneBuilder;
    KFbxLayerElementArrayTemplate<T> direct;
};

typedef KFbxLayerElementTemplate<KFbxSurfaceMaterial*> KFbxLayerElementMaterial;
typedef KFbxLayerElementTemplate<KFbxTexture*> KFbxLayerElementTexture;

// Each getter gives null when the layer has no such element.
class KFbxLayer {
public:
    KFbxLayerElementMaterial* GetMaterials() const { return materials.get(); }
    // The diffuse channel is the only one a file's texture element fills.
    KFbxLayerElementTexture*
    GetTextures(KFbxLayerElement::ELayerElementType type = KFbxLayerElement::eDIFFUSE_TEXTURES) const {
        return type == KFbxLayerElement::eDIFFUSE_TEXTURES ? textures.get() : nullptr;
    }

private:
    friend class fbxscene::SceneBuilder;
    std::unique_ptr<KFbxLayerElementMaterial> materials;
    std::unique_ptr<KFbxLayerElementTexture> textures;
};
