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
    EDeformerType GetDeformerType() const { return mType; }

    virtual ~KFbxDeformer() = default;
    KFbxDeformer(const KFbxDeformer&) = delete;
    KFbxDeformer& operator=(const KFbxDeformer&) = delete;

protected:
    explicit KFbxDeformer(EDeformerType type) : mType(type) {}

private:
    EDeformerType mType;
};

class KFbxCluster {
public:
    enum ELinkMode { eNORMALIZE = 0, eADDITIVE = 1, eTOTAL1 = 2 };

    ELinkMode GetLinkMode() const { return mLinkMode; }
    // Null when the file connects none.
    KFbxNode* GetLink() const { return mLink; }
    KFbxNode* GetAssociateModel() const { return mAssociateModel; }

    // Every index is a valid control point of the skinned mesh.
    int GetControlPointIndicesCount() const { return static_cast<int>(mIndices.size()); }
    int* GetControlPointIndices() { return mIndices.data(); }
    double* GetControlPointWeights() { return mWeights.data(); }

    // Global transforms at binding time of the mesh, the link and the associate model. The file keeps
    // the mesh's and the associate model's relative to the link's (TransformLink^-1 * global); they are
    // given here as globals. Each fills the matrix given and returns it.
    KFbxXMatrix& GetTransformMatrix(KFbxXMatrix& matrix) const { return matrix = mTransform; }
    KFbxXMatrix& GetTransformLinkMatrix(KFbxXMatrix& matrix) const { return matrix = mTransformLink; }
    KFbxXMatrix& GetTransformAssociateModelMatrix(KFbxXMatrix& matrix) const {
        return matrix = mTransformAssociateModel;
    }

    KFbxCluster(const KFbxCluster&) = delete;
    KFbxCluster& operator=(const KFbxCluster&) = delete;

private:
    friend class fbxscene::SceneBuilder;
    KFbxCluster() = default;

    ELinkMode mLinkMode = eNORMALIZE;
    KFbxNode* mLink = nullptr;
    KFbxNode* mAssociateModel = nullptr;
    std::vector<int> mIndices;
    std::vector<double> mWeights;
    KFbxXMatrix mTransform;
    KFbxXMatrix mTransformLink;
    KFbxXMatrix mTransformAssociateModel;
};

class KFbxSkin : public KFbxDeformer {
public:
    int GetClusterCount() const { return static_cast<int>(mClusters.size()); }
    KFbxCluster* GetCluster(int index) const;

private:
    friend class fbxscene::SceneBuilder;
    KFbxSkin() : KFbxDeformer(eSKIN) {}
    std::vector<std::unique_ptr<KFbxCluster>> mClusters;
};
