// Geometry: the layer container, the control points with one normal each, the deformers, and the
// polygon tables of a mesh. Every index is checked: out-of-range queries give -1, 0 or null.
#pragma once

#include "KFbxDeformer.h"
#include "KFbxLayer.h"
#include "KFbxMath.h"
#include "KFbxNodeAttribute.h"

#include <memory>
#include <vector>

class KFbxLayerContainer : public KFbxNodeAttribute {
public:
    int GetLayerCount() const { return static_cast<int>(layers.size()); }
    KFbxLayer* GetLayer(int index) const;

protected:
    using KFbxNodeAttribute::KFbxNodeAttribute;

private:
    friend class fbxscene::SceneBuilder;
    std::vector<std::unique_ptr<KFbxLayer>> layers;
};

class KFbxGeometryBase : public KFbxLayerContainer {
public:
    int GetControlPointsCount() const { return static_cast<int>(controlPoints.size()); }
    // Points with w = 1.
    KFbxVector4* GetControlPoints() { return controlPoints.data(); }
    // Exactly one layer-0 normal per control point; where the file stores normals per polygon vertex
    // or per polygon, the normalised sum of the normals at the point's corners.
    KFbxVector4* GetNormals() { return normals.data(); }

protected:
    using KFbxLayerContainer::KFbxLayerContainer;

private:
    friend class fbxscene::SceneBuilder;
    std::vector<KFbxVector4> controlPoints;
    std::vector<KFbxVector4> normals;
};

class KFbxGeometry : public KFbxGeometryBase {
public:
    int GetDeformerCount(KFbxDeformer::EDeformerType type) const;
    KFbxDeformer* GetDeformer(int index, KFbxDeformer::EDeformerType type) const;

protected:
    using KFbxGeometryBase::KFbxGeometryBase;

private:
    friend class fbxscene::SceneBuilder;
    std::vector<KFbxDeformer*> deformers;
};

class KFbxMesh : public KFbxGeometry {
public:
    int GetPolygonCount() const { return static_cast<int>(polygonStarts.size()) - 1; }
    // -1 for a polygon out of range.
    int GetPolygonSize(int polygon) const;
    // The control point of a polygon's corner, -1 when polygon or corner is out of range.
    int GetPolygonVertex(int polygon, int corner) const;

    // Layer 0's texture coordinates for eDIFFUSE_TEXTURES: their number, the array, and the index into it of
    // a polygon corner (-1 when the mesh has no UVs or the corner is out of range).
    int
    GetTextureUVCount(KFbxLayerElement::ELayerElementType type = KFbxLayerElement::eDIFFUSE_TEXTURES) const;
    KFbxVector2* GetTextureUV(KFbxLayerElement::ELayerElementType type = KFbxLayerElement::eDIFFUSE_TEXTURES);
    int
    GetTextureUVIndex(int polygon, int corner,
                      KFbxLayerElement::ELayerElementType type = KFbxLayerElement::eDIFFUSE_TEXTURES) const;

private:
    friend class fbxscene::SceneBuilder;
    KFbxMesh() : KFbxGeometry(eMESH) {}

    std::vector<int> polygonVertices;  // control point of every corner, polygon after polygon
    std::vector<int> polygonStarts{0}; // first corner of each polygon, then the corner count
    std::vector<KFbxVector2> uvs;      // layer 0's UV direct array
    std::vector<int> uvIndexPerCorner; // resolved through mapping and reference mode, or empty
};
