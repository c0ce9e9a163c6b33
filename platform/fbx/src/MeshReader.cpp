/*
 * Turns mesh records into MeshGeometry and LayerElementData, throwing Refusal for anything the
 * later lookups could not index. readGeometry comes first: its control-point, corner and polygon
 * counts are what readElement checks each element's direct or index array against. That check lets
 * entryForCorner, entriesPerCorner and normalsPerControlPoint index those arrays without further
 * bounds checks. readLayerRecords only locates the element records of each layer, and readElement
 * reads them. ArrayView uses a record's single typed array in place and otherwise owns the numbers
 * built from the record.
 */
#include "MeshReader.h"

#include "Refusal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fbxscene {

namespace {

// "ByVertice", "ByVertex" and "ByControlPoint" are the same mapping. Any unlisted text, empty
// included, gives eNONE, which slotsNeeded refuses.
KFbxLayerElement::EMappingMode mappingMode(const std::string& text) {
    struct Name {
        const char* text;
        KFbxLayerElement::EMappingMode mode;
    };
    static const Name kNames[] = {{"ByVertice", KFbxLayerElement::eBY_CONTROL_POINT},
                                  {"ByVertex", KFbxLayerElement::eBY_CONTROL_POINT},
                                  {"ByControlPoint", KFbxLayerElement::eBY_CONTROL_POINT},
                                  {"ByPolygonVertex", KFbxLayerElement::eBY_POLYGON_VERTEX},
                                  {"ByPolygon", KFbxLayerElement::eBY_POLYGON},
                                  {"ByEdge", KFbxLayerElement::eBY_EDGE},
                                  {"AllSame", KFbxLayerElement::eALL_SAME}};
    for (const Name& name : kNames) {
        if (text == name.text) {
            return name.mode;
        }
    }
    return KFbxLayerElement::eNONE;
}

// Both spellings select index-to-direct. readElement refuses any other word except Direct before
// relying on this.
bool isIndexed(const std::string& referenceText) {
    return referenceText == "IndexToDirect" || referenceText == "Index";
}

// How many entries an element must provide for its mapping to reach every corner.
size_t slotsNeeded(KFbxLayerElement::EMappingMode mapping, const MeshGeometry& geometry) {
    // eBY_EDGE, which mappingMode can return, falls to default and is refused like eNONE.
    // eALL_SAME needs one entry, or none for a mesh without corners.
    switch (mapping) {
    case KFbxLayerElement::eBY_CONTROL_POINT:
        return geometry.controlPoints.size();
    case KFbxLayerElement::eBY_POLYGON_VERTEX:
        return static_cast<size_t>(geometry.cornerCount());
    case KFbxLayerElement::eBY_POLYGON:
        return static_cast<size_t>(geometry.polygonCount());
    case KFbxLayerElement::eALL_SAME:
        return geometry.cornerCount() > 0 ? 1 : 0;
    default:
        throw Refusal("a layer element whose mapping cannot address polygon corners");
    }
}

// Negative indices become -1 (no entry) and pass; only indices at or past the direct count are
// refused. For example, with 4 direct entries, [-5, 3, 4] throws at 4, while [-5, 3] gives [-1,
// 3].
std::vector<int> checkedIndices(const std::vector<int64_t>& indices, size_t directCount) {
    std::vector<int> checked;
    checked.reserve(indices.size());
    for (int64_t index : indices) {
        if (index >= static_cast<int64_t>(directCount)) {
            throw Refusal("a layer element index beyond its direct array");
        }
        checked.push_back(index < 0 ? -1 : static_cast<int>(index));
    }
    return checked;
}

// The !(length > 0) test also catches NaN, so a zero or NaN sum gives the zero normal with w 1.
KFbxVector4 normalised(const KFbxVector4& sum) {
    const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    if (!(length > 0.0)) {
        return KFbxVector4(0, 0, 0, 1);
    }
    return KFbxVector4(sum[0] / length, sum[1] / length, sum[2] / length, 1);
}

// A negative entry, an unset index, gives the zero normal. Otherwise the entry picks the triple
// that starts at entry * 3 in the flat direct array.
KFbxVector4 directNormal(const LayerElementData& normals, int entry) {
    if (entry < 0) {
        return KFbxVector4(0, 0, 0, 1);
    }
    const double* xyz = &normals.direct.values()[static_cast<size_t>(entry) * 3];
    return KFbxVector4(xyz[0], xyz[1], xyz[2], 1);
}

// The number is the first property when it is numeric, clamped to [-1, 2^30] so that the int cast
// cannot overflow. A record without a numeric first property counts as 0. For example, a first
// property of -7 gives -1.
int elementNumber(const fbxdoc::Record& element) {
    return !element.properties.empty() && element.properties[0].isNumber()
               ? static_cast<int>(
                     std::max<int64_t>(-1, std::min<int64_t>(element.properties[0].asInt(), 1 << 30)))
               : 0;
}

// Returns the first child with both the type name and the number, so any later duplicates are
// ignored.
const fbxdoc::Record* findElement(const fbxdoc::Record& geometry, const std::string& type, int number) {
    for (const fbxdoc::Record& element : geometry.children) {
        if (element.name == type && elementNumber(element) == number) {
            return &element;
        }
    }
    return nullptr;
}

// Types other than these four are dropped, and a null element clears whatever that slot held
// before.
void assignElement(LayerRecords& layer, const std::string& type, const fbxdoc::Record* element) {
    if (type == "LayerElementNormal") {
        layer.normals = element;
    } else if (type == "LayerElementUV") {
        layer.uvs = element;
    } else if (type == "LayerElementMaterial") {
        layer.materials = element;
    } else if (type == "LayerElementTexture") {
        layer.textures = element;
    }
}

// Non-null only when the record has exactly one property and it is of the requested array type.
const fbxdoc::Property* onlyProperty(const fbxdoc::Record* record, fbxdoc::Property::Type type) {
    return record != nullptr && record->properties.size() == 1 && record->properties[0].type == type
               ? &record->properties[0]
               : nullptr;
}

// Layers are numbered ("Layer: 0", "Layer: 1", ...): the layer a mesh query calls 0 is the one numbered 0,
// wherever the file writes it.
std::vector<const fbxdoc::Record*> layersInNumberOrder(const fbxdoc::Record& geometry) {
    std::vector<const fbxdoc::Record*> layers;
    for (const fbxdoc::Record& layer : geometry.children) {
        if (layer.name == "Layer") {
            layers.push_back(&layer);
        }
    }
    // stable_sort keeps file order among layers with equal numbers; two "Layer: 0" records stay in
    // the order they were written.
    std::stable_sort(layers.begin(), layers.end(), [](const fbxdoc::Record* a, const fbxdoc::Record* b) {
        return elementNumber(*a) < elementNumber(*b);
    });
    return layers;
}

} // namespace

// When the record holds one double array, the view points into it and must not outlive the record.
// Otherwise the view owns the record's numbers, empty for a null record.
ArrayView<double> realsOf(const fbxdoc::Record* record) {
    if (const fbxdoc::Property* array = onlyProperty(record, fbxdoc::Property::Type::DoubleArray)) {
        return ArrayView<double>(&array->reals);
    }
    return ArrayView<double>(record != nullptr ? record->numbers() : std::vector<double>());
}

// The same as realsOf, for 64-bit integer arrays.
ArrayView<int64_t> integersOf(const fbxdoc::Record* record) {
    if (const fbxdoc::Property* array = onlyProperty(record, fbxdoc::Property::Type::Int64Array)) {
        return ArrayView<int64_t>(&array->integers);
    }
    return ArrayView<int64_t>(record != nullptr ? record->integers() : std::vector<int64_t>());
}

MeshGeometry readGeometry(const fbxdoc::Record& geometry) {
    MeshGeometry mesh;
    const ArrayView<double> pointArray = realsOf(geometry.child("Vertices"));
    const std::vector<double>& points = pointArray.values();
    // Refuses a count that is not a multiple of three, and more points than an int can index,
    // since corners store control points as int.
    if (points.size() % 3 != 0 || points.size() / 3 > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw Refusal("control points are not triples");
    }
    mesh.controlPoints.reserve(points.size() / 3);
    for (size_t i = 0; i < points.size(); i += 3) {
        mesh.controlPoints.emplace_back(points[i], points[i + 1], points[i + 2], 1.0);
    }
    const int64_t pointCount = static_cast<int64_t>(mesh.controlPoints.size());
    const ArrayView<int64_t> cornerArray = integersOf(geometry.child("PolygonVertexIndex"));
    const std::vector<int64_t>& corners = cornerArray.values();
    mesh.polygonVertices.reserve(corners.size());
    for (int64_t corner : corners) {
        // A negative value closes its polygon and encodes point -(v + 1), so -1 means point 0. For
        // example, [0, 1, -3] is a triangle on points 0, 1 and 2.
        const bool closes = corner < 0;
        const int64_t point = closes ? -(corner + 1) : corner;
        // Decoding never yields a negative point, so only the upper bound needs checking.
        if (point >= pointCount) {
            throw Refusal("a polygon corner outside the control points");
        }
        mesh.polygonVertices.push_back(static_cast<int>(point));
        if (closes) {
            // Appending the corner count after a closing corner records where the next polygon
            // starts. This keeps polygonStarts one longer than the number of polygons.
            mesh.polygonStarts.push_back(mesh.cornerCount());
        }
    }
    // polygonStarts starts as {0}, so back() always exists. An empty corner list passes, but
    // trailing corners without a closing negative value fail.
    if (mesh.polygonStarts.back() != mesh.cornerCount()) {
        throw Refusal("the last polygon is not closed");
    }
    return mesh;
}

std::vector<LayerRecords> readLayerRecords(const fbxdoc::Record& geometry) {
    std::vector<LayerRecords> layers;
    // Each LayerElement entry names an element by Type and TypedIndex, resolved against the
    // geometry's element records of that type and number. An entry with no matching record leaves
    // that slot null.
    for (const fbxdoc::Record* layerRecord : layersInNumberOrder(geometry)) {
        const fbxdoc::Record& layer = *layerRecord;
        LayerRecords records;
        for (const fbxdoc::Record& entry : layer.children) {
            if (entry.name != "LayerElement") {
                continue;
            }
            const std::string& type = entry.childText("Type");
            const fbxdoc::Record* typedIndex = entry.child("TypedIndex");
            const int number = typedIndex != nullptr ? elementNumber(*typedIndex) : 0;
            assignElement(records, type, findElement(geometry, type, number));
        }
        layers.push_back(records);
    }
    // A mesh without Layer records falls back to one layer of the elements numbered 0, added only
    // if at least one of them exists; otherwise the result is empty.
    if (layers.empty()) {
        LayerRecords records;
        for (const char* type :
             {"LayerElementNormal", "LayerElementUV", "LayerElementMaterial", "LayerElementTexture"}) {
            assignElement(records, type, findElement(geometry, type, 0));
        }
        if (records.normals || records.uvs || records.materials || records.textures) {
            layers.push_back(records);
        }
    }
    return layers;
}

LayerElementData readElement(const fbxdoc::Record& element, const char* directName, const char* indexName,
                             size_t components, const MeshGeometry& geometry) {
    const std::string& reference = element.childText("ReferenceInformationType");
    // Only Direct, IndexToDirect and Index are accepted, and any other text is refused.
    if (reference != "Direct" && !isIndexed(reference)) {
        throw Refusal("unknown layer element reference mode '" + reference + "'");
    }
    LayerElementData data;
    data.mapping = mappingMode(element.childText("MappingInformationType"));
    data.reference = isIndexed(reference) ? KFbxLayerElement::eINDEX_TO_DIRECT : KFbxLayerElement::eDIRECT;
    data.components = components;
    data.direct = realsOf(element.child(directName));
    // components must be non-zero for this test. The direct array must hold whole entries, so 7
    // numbers with 3 components is refused.
    if (data.direct.values().size() % components != 0) {
        throw Refusal(std::string("a layer element's ") + directName + " array is not made of whole entries");
    }
    // slotsNeeded throws for mappings that cannot reach corners, before any array length is
    // compared.
    const size_t needed = slotsNeeded(data.mapping, geometry);
    if (data.reference == KFbxLayerElement::eDIRECT) {
        // In direct mode the direct array must cover every slot; by-polygon normals on 6 polygons
        // need at least 6 triples.
        if (data.directCount() < needed) {
            throw Refusal(std::string("a layer element's ") + directName + " array is too short");
        }
        return data;
    }
    // In index mode the indices must cover every slot and each must fall inside the direct array,
    // while the direct array itself may have any whole length.
    data.index = checkedIndices(integersOf(element.child(indexName)).values(), data.directCount());
    if (data.index.size() < needed) {
        throw Refusal(std::string("a layer element's ") + indexName + " array is too short");
    }
    return data;
}

// The mapping picks the slot: the control point, the corner, the polygon, or 0. In index mode the
// slot then goes through the index array, which may give -1; an unsupported mapping gives -1. The
// caller relies on readElement's checks for slot being in range.
int entryForCorner(const LayerElementData& element, int corner, int polygon, int controlPoint) {
    int slot = 0;
    switch (element.mapping) {
    case KFbxLayerElement::eBY_CONTROL_POINT:
        slot = controlPoint;
        break;
    case KFbxLayerElement::eBY_POLYGON_VERTEX:
        slot = corner;
        break;
    case KFbxLayerElement::eBY_POLYGON:
        slot = polygon;
        break;
    case KFbxLayerElement::eALL_SAME:
        slot = 0;
        break;
    default:
        return -1;
    }
    return element.reference == KFbxLayerElement::eDIRECT ? slot : element.index[static_cast<size_t>(slot)];
}

std::vector<int> entriesPerCorner(const LayerElementData& element, const MeshGeometry& geometry) {
    // Polygons are walked in order so that each corner's polygon number is known for by-polygon
    // mapping. For a triangle followed by a quad, corner 4 belongs to polygon 1.
    std::vector<int> entries(static_cast<size_t>(geometry.cornerCount()));
    for (int polygon = 0; polygon < geometry.polygonCount(); ++polygon) {
        for (int corner = geometry.polygonStarts[polygon]; corner < geometry.polygonStarts[polygon + 1];
             ++corner) {
            entries[static_cast<size_t>(corner)] = entryForCorner(
                element, corner, polygon, geometry.polygonVertices[static_cast<size_t>(corner)]);
        }
    }
    return entries;
}

std::vector<KFbxVector4> normalsPerControlPoint(const LayerElementData* normals,
                                                const MeshGeometry& geometry) {
    const size_t pointCount = geometry.controlPoints.size();
    // Points that no corner touches, and all points when normals is null, keep the zero normal
    // with w 1.
    std::vector<KFbxVector4> result(pointCount, KFbxVector4(0, 0, 0, 1));
    if (normals == nullptr) {
        return result;
    }
    if (normals->mapping == KFbxLayerElement::eBY_CONTROL_POINT) {
        for (size_t point = 0; point < pointCount; ++point) {
            // With by-control-point mapping each point reads its own entry, and the corner and
            // polygon arguments play no part.
            const int entry = entryForCorner(*normals, 0, 0, static_cast<int>(point));
            result[point] = directNormal(*normals, entry);
        }
        return result;
    }
    // Other mappings add every corner's normal onto its control point, skipping unset entries, and
    // then normalise each sum. For example, corner normals (1,0,0) and (0,1,0) on one point give
    // about (0.707, 0.707, 0).
    std::vector<KFbxVector4> sums(pointCount, KFbxVector4(0, 0, 0, 0));
    const double* direct = normals->direct.values().data();
    for (int polygon = 0; polygon < geometry.polygonCount(); ++polygon) {
        for (int corner = geometry.polygonStarts[polygon]; corner < geometry.polygonStarts[polygon + 1];
             ++corner) {
            const int point = geometry.polygonVertices[static_cast<size_t>(corner)];
            const int entry = entryForCorner(*normals, corner, polygon, point);
            if (entry >= 0) {
                KFbxVector4& sum = sums[static_cast<size_t>(point)];
                for (int axis = 0; axis < 3; ++axis) {
                    sum[axis] += direct[3 * static_cast<size_t>(entry) + static_cast<size_t>(axis)];
                }
            }
        }
    }
    for (size_t point = 0; point < pointCount; ++point) {
        result[point] = normalised(sums[point]);
    }
    return result;
}

} // namespace fbxscene
