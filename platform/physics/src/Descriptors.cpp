/*
 * Validity tests for the SDK's scene, shape, actor and controller descriptors, plus the reset of a
 * simple triangle mesh to empty. Each derived test calls its base test first, then adds its own
 * finiteness and size bounds, and group numbers are checked against kGroupCount.
 */
#include "NxControllerManager.h"
#include "NxPhysics.h"

#include "Limits.h"

#include <cmath>

bool NxSceneDesc::isValid() const {
    return nxbt::isFinite(gravity);
}

void NxSimpleTriangleMesh::setToDefault() {
    numVertices = 0;
    numTriangles = 0;
    pointStrideBytes = 0;
    triangleStrideBytes = 0;
    points = nullptr;
    triangles = nullptr;
    flags = 0;
}

bool NxShapeDesc::isValid() const {
    return group < nxbt::kGroupCount;
}

bool NxCapsuleShapeDesc::isValid() const {
    // A height of 0 passes for a shape capsule, but a controller capsule needs a height above 0.
    return NxShapeDesc::isValid() && std::isfinite(radius) && std::isfinite(height) && radius > 0 &&
           height >= 0;
}

bool NxTriangleMeshShapeDesc::isValid() const {
    return NxShapeDesc::isValid() && meshData;
}

bool NxConvexShapeDesc::isValid() const {
    return NxShapeDesc::isValid() && meshData;
}

bool NxActorDesc::isValid() const {
    // An actor needs exactly one shape; a null or invalid shape, or a group of kGroupCount or
    // more, refuses it.
    if (shapes.size() != 1 || !shapes[0] || !shapes[0]->isValid() || group >= nxbt::kGroupCount) {
        return false;
    }
    // An actor without a body needs no density.
    if (!body) {
        return true;
    }
    // An actor with a body may not carry a triangle mesh shape, and needs a finite density above
    // 0.
    return shapes[0]->getType() != NX_SHAPE_MESH && std::isfinite(density) && density > 0;
}

bool NxControllerDesc::isValid() const {
    return upDirection == NX_Y && slopeLimit >= 0 && skinWidth >= 0 && stepOffset >= 0 &&
           nxbt::isFinite(position);
}

bool NxCapsuleControllerDesc::isValid() const {
    return NxControllerDesc::isValid() && std::isfinite(radius) && std::isfinite(height) && radius > 0 &&
           height > 0;
}
