/*
 * Bounds-checked accessors for layers, deformers, polygons, UVs and skin clusters, returning -1 or
 * null for bad indices. Polygons are stored flattened: polygonStarts holds each polygon's offset
 * into polygonVertices plus one final end entry, so polygon p uses offsets polygonStarts[p] up to
 * polygonStarts[p+1]-1. uvIndexPerCorner uses the same offsets. Material class ids form a parent
 * chain that Is() walks.
 */
#include "KFbxMesh.h"

#include "KFbxSurfaceMaterial.h"

KFbxLayer* KFbxLayerContainer::GetLayer(int index) const {
    return index >= 0 && index < GetLayerCount() ? layers[static_cast<size_t>(index)].get() : nullptr;
}

int KFbxGeometry::GetDeformerCount(KFbxDeformer::EDeformerType type) const {
    int count = 0;
    for (const KFbxDeformer* deformer : deformers) {
        count += deformer->GetDeformerType() == type ? 1 : 0;
    }
    return count;
}

// `index` counts only deformers of the requested type, and the post-decrement tests it before
// lowering it. With deformers [A, B, A], GetDeformer(1, A) returns the third.
KFbxDeformer* KFbxGeometry::GetDeformer(int index, KFbxDeformer::EDeformerType type) const {
    for (KFbxDeformer* deformer : deformers) {
        if (deformer->GetDeformerType() == type && index-- == 0) {
            return deformer;
        }
    }
    return nullptr;
}

int KFbxMesh::GetPolygonSize(int polygon) const {
    if (polygon < 0 || polygon >= GetPolygonCount()) {
        return -1;
    }
    // This needs polygonStarts to hold GetPolygonCount()+1 entries. For example, starts {0,3,7}
    // give polygon 1 a size of 4.
    return polygonStarts[static_cast<size_t>(polygon) + 1] - polygonStarts[static_cast<size_t>(polygon)];
}

int KFbxMesh::GetPolygonVertex(int polygon, int corner) const {
    const int size = GetPolygonSize(polygon);
    // A bad polygon gives size -1, so every corner fails this test.
    if (corner < 0 || corner >= size) {
        return -1;
    }
    return polygonVertices[static_cast<size_t>(polygonStarts[static_cast<size_t>(polygon)] + corner)];
}

int KFbxMesh::GetTextureUVCount(KFbxLayerElement::ELayerElementType type) const {
    // Only the diffuse texture channel has UVs; every other type reports 0.
    return type == KFbxLayerElement::eDIFFUSE_TEXTURES ? static_cast<int>(uvs.size()) : 0;
}

KFbxVector2* KFbxMesh::GetTextureUV(KFbxLayerElement::ELayerElementType type) {
    // The pointer points into `uvs` and becomes invalid if `uvs` is resized.
    return type == KFbxLayerElement::eDIFFUSE_TEXTURES && !uvs.empty() ? uvs.data() : nullptr;
}

int KFbxMesh::GetTextureUVIndex(int polygon, int corner, KFbxLayerElement::ELayerElementType type) const {
    const int size = GetPolygonSize(polygon);
    if (type != KFbxLayerElement::eDIFFUSE_TEXTURES || uvIndexPerCorner.empty() || corner < 0 ||
        corner >= size) {
        return -1;
    }
    // The UV index is stored per corner, parallel to polygonVertices, so it uses the same
    // flattened offset.
    return uvIndexPerCorner[static_cast<size_t>(polygonStarts[static_cast<size_t>(polygon)] + corner)];
}

KFbxCluster* KFbxSkin::GetCluster(int index) const {
    return index >= 0 && index < GetClusterCount() ? clusters[static_cast<size_t>(index)].get() : nullptr;
}

// Each id points to its parent: Phong to Lambert to SurfaceMaterial, which is the root with a null
// parent.
const kFbxClassId KFbxSurfaceMaterial::ClassId(nullptr);
const kFbxClassId KFbxSurfaceLambert::ClassId(&KFbxSurfaceMaterial::ClassId);
const kFbxClassId KFbxSurfacePhong::ClassId(&KFbxSurfaceLambert::ClassId);

bool kFbxClassId::Is(const kFbxClassId& other) const {
    // Ids are compared by address while walking up the parents. So Phong's id Is Lambert's and
    // SurfaceMaterial's, but not the reverse.
    for (const kFbxClassId* id = this; id != nullptr; id = id->parent) {
        if (id == &other) {
            return true;
        }
    }
    return false;
}
