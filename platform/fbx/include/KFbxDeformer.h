// Skins and their clusters: which control points follow which link node, with what weight, and the
// bind-time matrices of the mesh, the link and the associate model.
#pragma once

#include "KFbxMath.h"

#include <memory>
#include <vector>

class KFbxNode;
namespace fbxscene {
class SceneBuilder;
}

class KFbxDeformer {
public:
    enum EDeformerType { eUNIDENTIFIED = 0, eSKIN = 1 };
    EDeformerType GetDeformerType() const { return deformerType; }

    virtual ~KFbxDeformer() = default;
    KFbxDeformer(const KFbxDeformer&) = delete;
    KFbxDeformer& operator=(const KFbxDeformer&) = delete;

protected:
    explicit KFbxDeformer(EDeformerType type) : deformerType(type) {}

private:
    EDeformerType deformerType;
};

class KFbxCluster {
public:
    enum ELinkMode { eNORMALIZE = 0, eADDITIVE = 1, eTOTAL1 = 2 };

    ELinkMode GetLinkMode() const { return linkMode; }
    // Null when the file connects none.
    KFbxNode* GetLink() const { return link; }
    KFbxNode* GetAssociateModel() const { return associateModel; }

    // Every index is a valid control point of the skinned mesh.
    int GetControlPointIndicesCount() const { return static_cast<int>(indices.size()); }
    int* GetControlPointIndices() { return indices.data(); }
    double* GetControlPointWeights() { return weights.data(); }

    // Global transforms at binding time of the mesh, the link and the associate model. The file keeps
    // the mesh's and the associate model's relative to the link's (TransformLink^-1 * global); they are
    // given here as globals. Each fills the matrix given and returns it.
    KFbxXMatrix& GetTransformMatrix(KFbxXMatrix& matrix) const { return matrix = transform; }
    KFbxXMatrix& GetTransformLinkMatrix(KFbxXMatrix& matrix) const { return matrix = transformLink; }
    KFbxXMatrix& GetTransformAssociateModelMatrix(KFbxXMatrix& matrix) const {
        return matrix = transformAssociateModel;
    }

    KFbxCluster(const KFbxCluster&) = delete;
    KFbxCluster& operator=(const KFbxCluster&) = delete;

private:
    friend class fbxscene::SceneBuilder;
    KFbxCluster() = default;

    ELinkMode linkMode = eNORMALIZE;
    KFbxNode* link = nullptr;
    KFbxNode* associateModel = nullptr;
    std::vector<int> indices;
    std::vector<double> weights;
    KFbxXMatrix transform;
    KFbxXMatrix transformLink;
    KFbxXMatrix transformAssociateModel;
};

class KFbxSkin : public KFbxDeformer {
public:
    int GetClusterCount() const { return static_cast<int>(clusters.size()); }
    KFbxCluster* GetCluster(int index) const;

private:
    friend class fbxscene::SceneBuilder;
    KFbxSkin() : KFbxDeformer(eSKIN) {}
    std::vector<std::unique_ptr<KFbxCluster>> clusters;
};
