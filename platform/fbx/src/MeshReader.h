// Reads the geometry of a mesh record (a 6.x Model or a 7.x Geometry): control points, polygons and
// the layer elements that the reader offers, each checked against the counts it must fit.
#pragma once

#include "FbxDocument.h"
#include "KFbxLayer.h"
#include "KFbxMath.h"

#include <vector>

namespace fbxscene {

struct MeshGeometry {
    std::vector<KFbxVector4> controlPoints;
    std::vector<int> polygonVertices;  // control point of every corner
    std::vector<int> polygonStarts{0}; // first corner of each polygon, then the corner count

    int cornerCount() const { return static_cast<int>(polygonVertices.size()); }
    int polygonCount() const { return static_cast<int>(polygonStarts.size()) - 1; }
};

// The numbers of a record without copying them where the record holds them as one array.
template <typename T>
class ArrayView {
public:
    ArrayView() = default;
    explicit ArrayView(const std::vector<T>* shared) : shared(shared) {}
    explicit ArrayView(std::vector<T> owned) : owned(std::move(owned)) {}
    ArrayView(ArrayView&& other) noexcept = default;
    ArrayView& operator=(ArrayView&& other) noexcept = default;

    const std::vector<T>& values() const { return shared != nullptr ? *shared : owned; }

private:
    const std::vector<T>* shared = nullptr;
    std::vector<T> owned;
};
ArrayView<double> realsOf(const fbxdoc::Record* record);
ArrayView<int64_t> integersOf(const fbxdoc::Record* record);

struct LayerElementData {
    KFbxLayerElement::EMappingMode mapping = KFbxLayerElement::eNONE;
    KFbxLayerElement::EReferenceMode reference = KFbxLayerElement::eDIRECT;
    size_t components = 1;
    ArrayView<double> direct; // flat, `components` numbers per entry
    std::vector<int> index;   // index-to-direct only; negative entries mean none

    size_t directCount() const { return direct.values().size() / components; }
};

// The element records that make up one layer of a mesh; null where the layer has none.
struct LayerRecords {
    const fbxdoc::Record* normals = nullptr;
    const fbxdoc::Record* uvs = nullptr;
    const fbxdoc::Record* materials = nullptr;
    const fbxdoc::Record* textures = nullptr;
};

// Throws Refusal on a point array that is not made of triples, a polygon corner outside the control
// points or a polygon left open at the end.
MeshGeometry readGeometry(const fbxdoc::Record& geometry);

// The layers as the mesh's Layer records list them; without any, one layer of the first elements.
std::vector<LayerRecords> readLayerRecords(const fbxdoc::Record& geometry);

// Reads a normal (3 components) or UV (2 components) element. Throws Refusal when its mapping cannot
// address polygon corners or its arrays do not cover what the mapping needs.
LayerElementData readElement(const fbxdoc::Record& element, const char* directName, const char* indexName,
                             size_t components, const MeshGeometry& geometry);

// The direct-array entry for a polygon corner, or -1.
int entryForCorner(const LayerElementData& element, int corner, int polygon, int controlPoint);

// One normal per control point: the file's own where it maps normals by control point, else the
// normalised sum of the normals at the point's corners; zero where nothing is known.
std::vector<KFbxVector4> normalsPerControlPoint(const LayerElementData* normals,
                                                const MeshGeometry& geometry);

std::vector<int> entriesPerCorner(const LayerElementData& element, const MeshGeometry& geometry);

} // namespace fbxscene
