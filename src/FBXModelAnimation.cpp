#include "FBXModel.h"

#include "Logfile.h"

#include <algorithm>
#include <vector>

namespace {

// Frames of the baked run cycle, and the seconds the clock spends in each.
const int kBakedFrameCount = 31;
const double kSecondsPerFrame = 0.0125;

KFbxSkin* skinAt(KFbxMesh* mesh, int index) {
    return static_cast<KFbxSkin*>(mesh->GetDeformer(index, KFbxDeformer::eSKIN));
}

void setZero(KFbxXMatrix& matrix) {
    std::fill(matrix.Buffer(), matrix.Buffer() + 16, 0.0);
}

// The deformation matrix and the weight that each control point gathers from the clusters binding it.
class SkinSum {
public:
    SkinSum(int controlPointCount, bool additive);
    // Adds the cluster's transform, scaled by each influence's weight, to the points it binds. False when
    // the cluster names a control point the mesh does not have; that influence is skipped.
    bool addInfluences(KFbxCluster& cluster, const KFbxXMatrix& transform);
    // Moves every bound point to its deformed position, finished as the link mode says; a point no
    // cluster binds keeps its bind position.
    void finish(KFbxCluster::ELinkMode linkMode, std::vector<KFbxVector4>& points) const;

private:
    bool additive;
    std::vector<KFbxXMatrix> deformations;
    std::vector<double> weights;
};

// Additive mode chains the deformations from the identity; the other modes add them up from zero.
SkinSum::SkinSum(int controlPointCount, bool additive)
    : additive(additive), deformations(static_cast<std::size_t>(controlPointCount)),
      weights(static_cast<std::size_t>(controlPointCount), 0.0) {
    if (!additive) {
        std::for_each(deformations.begin(), deformations.end(), setZero);
    }
}

bool SkinSum::addInfluences(KFbxCluster& cluster, const KFbxXMatrix& transform) {
    bool indicesValid = true;
    const int influenceCount = cluster.GetControlPointIndicesCount();
    const int* indices = cluster.GetControlPointIndices();
    const double* clusterWeights = cluster.GetControlPointWeights();
    for (int k = 0; k < influenceCount; ++k) {
        const int index = indices[k];
        const double w = clusterWeights[k];
        if (index < 0 || index >= static_cast<int>(weights.size())) {
            indicesValid = false;
            continue;
        }
        if (w == 0.0) {
            continue;
        }
        KFbxXMatrix influence = transform;
        FBXModel::matrixScale(influence, w);
        if (additive) {
            FBXModel::matrixAddToDiagonal(influence, 1.0 - w);
            deformations[index] = influence * deformations[index];
            weights[index] = 1.0;
        } else {
            FBXModel::matrixAdd(deformations[index], influence);
            weights[index] += w;
        }
    }
    return indicesValid;
}

void SkinSum::finish(KFbxCluster::ELinkMode linkMode, std::vector<KFbxVector4>& points) const {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double weight = weights[i];
        if (weight == 0.0) {
            continue;
        }
        const KFbxVector4 source = points[i];
        KFbxVector4 deformed = deformations[i].MultT(source);
        if (linkMode == KFbxCluster::eNORMALIZE) {
            deformed /= weight;
        } else if (linkMode == KFbxCluster::eTOTAL1) {
            deformed += source * (1.0 - weight);
        }
        points[i] = deformed;
    }
}

} // namespace

// The bake samples the take from time zero, not from its start, as the game's run cycles expect.
void FBXModel::bakeAnimation() {
    animTime = 0.0f;
    takeIndex = 1;
    if (!hasSkinnedTake()) {
        Logfile::getInstance()->write("Model '", fileName.c_str(),
                                      "' has no skinned take; every frame shows its bind pose");
        bakeBindPose();
        takeIndex = 0;
        return;
    }
    const char* takeName = takeNames.GetAt(takeIndex)->Buffer();
    scene->SetCurrentTake(takeName);
    KFbxTakeInfo* info = scene->GetTakeInfo(takeName);
    takeStart = info->mLocalTimeSpan.GetStart();
    takeStop = info->mLocalTimeSpan.GetStop();
    KTime intervalSize = (takeStop - takeStart) / KTime(kBakedFrameCount - 1);
    frameCount = kBakedFrameCount;
    frames = new float*[frameCount];
    for (int i = 0; i < frameCount; ++i) {
        frames[i] = computeSkinnedVertices(KTime(i) * intervalSize);
    }
    takeIndex = 0;
}

bool FBXModel::hasSkinnedTake() {
    if (takeNames.GetCount() <= takeIndex || mesh->GetDeformerCount(KFbxDeformer::eSKIN) == 0) {
        return false;
    }
    KFbxSkin* skin = skinAt(mesh, 0);
    return skin != nullptr && skin->GetClusterCount() > 0 &&
           scene->GetTakeInfo(takeNames.GetAt(takeIndex)->Buffer()) != nullptr;
}

void FBXModel::bakeBindPose() {
    frameCount = kBakedFrameCount;
    frames = new float*[frameCount];
    for (int i = 0; i < frameCount; ++i) {
        frames[i] = new float[3 * polygonVertexCount];
        std::copy(flatVertices, flatVertices + 3 * polygonVertexCount, frames[i]);
    }
}

// Each control point gathers the weighted deformations of the clusters that bind it; the link mode of
// the first cluster decides how the sum is finished.
float* FBXModel::computeSkinnedVertices(KTime time) {
    std::vector<KFbxVector4> points(controlPoints, controlPoints + controlPointCount);
    float* flat = new float[3 * polygonVertexCount]();
    KFbxSkin* firstSkin =
        mesh != nullptr && mesh->GetDeformerCount(KFbxDeformer::eSKIN) > 0 ? skinAt(mesh, 0) : nullptr;
    if (firstSkin == nullptr || firstSkin->GetClusterCount() == 0) {
        flattenPoints(points.data(), flat);
        return flat;
    }
    const KFbxXMatrix meshGlobal = meshNode->GetGlobalFromCurrentTake(time);
    const KFbxCluster::ELinkMode linkMode = firstSkin->GetCluster(0)->GetLinkMode();
    const bool additive = linkMode == KFbxCluster::eADDITIVE;
    SkinSum sum(controlPointCount, additive);
    const int skinCount = mesh->GetDeformerCount(KFbxDeformer::eSKIN);
    for (int s = 0; s < skinCount; ++s) {
        KFbxSkin* skin = skinAt(mesh, s);
        const int clusterCount = skin->GetClusterCount();
        for (int c = 0; c < clusterCount; ++c) {
            KFbxCluster* cluster = skin->GetCluster(c);
            if (cluster == nullptr || cluster->GetLink() == nullptr) {
                continue;
            }
            const KFbxXMatrix transform = clusterTransform(*cluster, time, meshGlobal, additive);
            if (!sum.addInfluences(*cluster, transform)) {
                logBadIndices();
            }
        }
    }
    sum.finish(linkMode, points);
    flattenPoints(points.data(), flat);
    return flat;
}

// What the cluster's link does to the points it binds between the bind pose and the pose at the time:
// both poses are taken relative to the reference (the associate model in additive mode, else the mesh).
KFbxXMatrix FBXModel::clusterTransform(KFbxCluster& cluster, KTime time, const KFbxXMatrix& meshGlobal,
                                       bool additive) {
    KFbxXMatrix referenceInit;
    KFbxXMatrix referenceCurrent;
    if (additive && cluster.GetAssociateModel() != nullptr) {
        cluster.GetTransformAssociateModelMatrix(referenceInit);
        referenceCurrent = cluster.GetAssociateModel()->GetGlobalFromCurrentTake(time);
        referenceCurrent *= getGeometry(cluster.GetAssociateModel());
    } else {
        cluster.GetTransformMatrix(referenceInit);
        referenceInit *= getGeometry(meshNode);
        referenceCurrent = meshGlobal;
    }
    KFbxXMatrix clusterInit;
    cluster.GetTransformLinkMatrix(clusterInit);
    KFbxXMatrix clusterCurrent = cluster.GetLink()->GetGlobalFromCurrentTake(time);
    KFbxXMatrix relativeInit = clusterInit.Inverse() * referenceInit;
    KFbxXMatrix relativeCurrent = clusterCurrent.Inverse() * referenceCurrent;
    return relativeCurrent.Inverse() * relativeInit;
}

KFbxXMatrix FBXModel::getGeometry(KFbxNode* node) {
    KFbxXMatrix geometry;
    geometry.SetT(node->GetGeometricTranslation(KFbxNode::eSOURCE_SET));
    geometry.SetR(node->GetGeometricRotation(KFbxNode::eSOURCE_SET));
    geometry.SetS(node->GetGeometricScaling(KFbxNode::eSOURCE_SET));
    return geometry;
}

void FBXModel::matrixScale(KFbxXMatrix& matrix, double w) {
    double* entries = matrix.Buffer();
    for (int i = 0; i < 16; ++i) {
        entries[i] *= w;
    }
}

void FBXModel::matrixAddToDiagonal(KFbxXMatrix& matrix, double v) {
    double* entries = matrix.Buffer();
    for (int i = 0; i < 16; i += 5) {
        entries[i] += v;
    }
}

void FBXModel::matrixAdd(KFbxXMatrix& a, const KFbxXMatrix& b) {
    double* sum = a.Buffer();
    const double* other = b.Buffer();
    for (int i = 0; i < 16; ++i) {
        sum[i] += other[i];
    }
}

// One frame at most per call, whatever the frame time: a long frame does not skip poses.
void FBXModel::advanceAnimation(float dt) {
    if (!animated || frameCount == 0) {
        return;
    }
    animTime += dt;
    if (static_cast<double>(animTime) > kSecondsPerFrame) {
        frame = (frame + 1) % frameCount;
        animTime = 0.0f;
    }
}

void FBXModel::drawFirstFrame() {
    int savedFrame = frame;
    float savedTime = animTime;
    frame = 0;
    animTime = 0.0f;
    draw();
    frame = savedFrame;
    animTime = savedTime;
}

void FBXModel::setTakeIndex(int index) {
    takeIndex = index;
}
