// Turns a parsed document into scene content: nodes and their tree, attributes and meshes, materials
// and textures, skins and clusters, takes and curves. Throws Refusal when the document is inconsistent.
#pragma once

#include "FbxDocument.h"
#include "MeshReader.h"
#include "ObjectGraph.h"
#include "SceneContent.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class KFbxMesh;
class KFbxSkin;

namespace fbxscene {

class SceneBuilder {
public:
    // Deeper model hierarchies are refused; real rigs stay far below.
    static constexpr int kMaxHierarchyDepth = 256;

    // A scene with only its root node and the "Default" take.
    static std::unique_ptr<SceneContent> emptyScene();
    static std::unique_ptr<SceneContent> build(const fbxdoc::Document& document);

private:
    explicit SceneBuilder(const fbxdoc::Document& document);
    KFbxNode& addNode(const std::string& name);
    KFbxTakeInfo& addTake(const std::string& name);
    bool addTakeOnce(const std::string& name);

    // Nodes and their tree.
    void createNodes();
    void readNodeProperties(KFbxNode& node, const PropertyTable& properties) const;
    void linkParents();
    void checkHierarchy() const;
    void createAttributes();
    bool isA(int object, const char* recordName) const;
    int attributeSourceOf(int model) const;

    // Meshes, materials and textures.
    void createMaterialsAndTextures();
    KFbxSurfaceMaterial& buildMaterial(int object);
    // The geometry object is the 7.x Geometry, or the 6.x Model that holds its own geometry.
    KFbxMesh& buildMesh(int model, int geometryObject);
    void buildLayers(KFbxMesh& mesh, const MeshGeometry& geometry, int model, int geometryObject);
    void readLayerZero(KFbxMesh& mesh, const LayerRecords& records, const MeshGeometry& geometry);
    void buildTextureElement(KFbxLayer& layer, int model, int geometryObject);
    std::vector<KFbxSurfaceMaterial*> materialsOf(int model) const;
    std::vector<KFbxTexture*> texturesConnectedTo(int object) const;
    std::vector<KFbxTexture*> materialTexturesOf(int model) const;

    // Skins.
    void buildSkins(KFbxMesh& mesh, int geometryObject);
    std::unique_ptr<KFbxCluster> buildCluster(int cluster, const KFbxMesh& mesh) const;

    // Takes.
    void readTakes6();
    void readTakes7();
    void readTakeModel6(const fbxdoc::Record& model, int take);
    void readTransformChannel6(const fbxdoc::Record& transform, KFbxNode& node, int take);
    void readStack7(int stack, int take);
    void readLayer7(int layer, int take);
    void readCurveNode7(int curveNode, int take);
    void readPartCurves7(int curveNode, KFbxNode& node, int part, int take);
    const Curve* readCurve6(const fbxdoc::Record& channel);
    const Curve* readCurve7(int curve);
    void setCurve(KFbxNode& node, int take, int channel, const Curve* curve) const;

    const fbxdoc::Document& document;
    ObjectGraph graph;
    std::unique_ptr<SceneContent> content;
    std::vector<KFbxNode*> nodeOf; // per object: its node when it is a model
    std::vector<KFbxSurfaceMaterial*> materialOf;
    std::vector<KFbxTexture*> textureOf;
    std::vector<int> parentOf;         // per object: its parent model, Connection::kRoot, or kNoParent
    std::vector<const Curve*> curveOf; // per object: its curve once read (7.x)
    std::unordered_set<std::string> takeNames{"Default"};
};

} // namespace fbxscene
