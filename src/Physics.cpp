#include "Physics.h"

#include "CollisionReports.h"
#include "DebugRenderer.h"
#include "FBXModel.h"
#include "Logfile.h"
#include "NxCooking.h"
#include "Object3D.h"
#include "Stream.h"

#include <vector>

NxVec3 gravity(0.0f, -9.8f, 0.0f);

namespace {

// The report holds no state, so one serves every controller; a report of each controller's own would be
// lost when a dead sheep or wolf releases its controller.
NxUserControllerHitReport* sharedHitReport() {
    static ControllerHitReport report;
    return &report;
}

// The points and triangles of a model as the cooking reads them; cooking copies them, so they live
// only as long as the cooking call.
struct MeshArrays {
    std::vector<NxVec3> points;
    std::vector<NxI32> indices;
};

// Triangle indices of a model: the first three corners of each polygon. A polygon of fewer than three
// corners, which only a broken file has, gives no triangle.
std::vector<NxI32> triangleIndices(const FBXModel& model) {
    std::vector<NxI32> indices;
    indices.reserve(static_cast<std::size_t>(model.polygonCount) * 3);
    for (int p = 0; p < model.polygonCount; ++p) {
        if (model.polygonSizes[p] >= 3) {
            indices.insert(indices.end(), model.polygonVertices[p], model.polygonVertices[p] + 3);
        }
    }
    return indices;
}

// Points of a model's control points at the model's drawing scale.
std::vector<NxVec3> scaledPoints(const FBXModel& model) {
    std::vector<NxVec3> points(model.controlPointCount);
    for (int i = 0; i < model.controlPointCount; ++i) {
        const KFbxVector4& p = model.controlPoints[i];
        points[i].set(static_cast<NxReal>(p[0] * model.scale), static_cast<NxReal>(p[1] * model.scale),
                      static_cast<NxReal>(p[2] * model.scale));
    }
    return points;
}

void describeMesh(const FBXModel& model, MeshArrays& arrays, NxSimpleTriangleMesh& desc) {
    Logfile::getInstance()->write("triangles");
    arrays.indices = triangleIndices(model);
    desc.triangles = arrays.indices.data();
    desc.numTriangles = static_cast<NxU32>(arrays.indices.size() / 3);
    desc.triangleStrideBytes = 3 * sizeof(NxI32);
    desc.numVertices = model.controlPointCount;
    desc.pointStrideBytes = sizeof(NxVec3);
    desc.flags = 0;
    Logfile::getInstance()->write("points");
    arrays.points = scaledPoints(model);
    desc.points = arrays.points.data();
}

// Cooks a described mesh in memory, reads it back as the SDK's mesh and puts it into a static actor
// of one shape in the level-mesh group at the given position. Null when there is no mesh.
template <typename MeshDesc, typename Mesh, typename ShapeDesc>
NxActor* cookStaticActor(NxPhysicsSDK& sdk, NxScene& scene, NxCookingInterface& cooking,
                         const MeshDesc& meshDesc,
                         bool (NxCookingInterface::*cook)(const MeshDesc&, NxStream&),
                         Mesh* (NxPhysicsSDK::*create)(const NxStream&), ShapeDesc& shapeDesc,
                         const NxVec3& position) {
    cooking.NxInitCooking(nullptr, nullptr);
    Mesh* mesh = nullptr;
    if (meshDesc.isValid()) {
        MemoryWriteBuffer cooked;
        (cooking.*cook)(meshDesc, cooked);
        // A cooking that wrote nothing leaves no bytes to read a mesh from.
        if (cooked.currentSize > 0) {
            mesh = (sdk.*create)(MemoryReadBuffer(cooked.data));
        }
    }
    NxActor* actor = nullptr;
    if (mesh) {
        shapeDesc.meshData = mesh;
        shapeDesc.group = SHAPE_GROUP_LEVEL;
        NxActorDesc actorDesc;
        actorDesc.shapes.push_back(&shapeDesc);
        actorDesc.density = 1.0f;
        actorDesc.globalPose.t = position;
        actor = scene.createActor(actorDesc);
    }
    cooking.NxCloseCooking();
    return actor;
}

} // namespace

Physics::Physics()
    : sdk(nullptr), scene(nullptr), debugRenderer(nullptr), debugEnabled(false), timeStep(0.025f),
      controllerManager(nullptr) {
    sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr, NxPhysicsSDKDesc(), nullptr);
    if (!sdk) {
        return;
    }
    sdk->setParameter(NX_VISUALIZATION_SCALE, 0.5f);
    sdk->setParameter(NX_VISUALIZE_COLLISION_SHAPES, 1.0f);
    sdk->setParameter(NX_VISUALIZE_ACTOR_AXES, 1.0f);
    sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
    sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.0225f);
    sdk->setParameter(NX_BOUNCE_THRESHOLD, -2.0f);

    NxSceneDesc sceneDesc;
    sceneDesc.gravity = gravity;
    scene = sdk->createScene(sceneDesc);
    scene->setTiming(timeStep, 3, NX_TIMESTEP_FIXED);

    NxMaterial* defaultMaterial = scene->getMaterialFromIndex(0);
    defaultMaterial->setRestitution(0.5f);
    defaultMaterial->setStaticFriction(0.5f);
    defaultMaterial->setDynamicFriction(0.5f);

    debugEnabled = true;
    debugRenderer = new DebugRenderer();
    static NxUserAllocatorDefault controllerAllocator;
    controllerManager = NxCreateControllerManager(&controllerAllocator);

    scene->setUserContactReport(new ContactReport());
    for (const auto& pair : kReportedGroupPairs) {
        scene->setActorGroupPairFlags(pair[0], pair[1], NX_NOTIFY_ON_START_TOUCH);
    }
    scene->setGroupCollisionFlag(SHAPE_GROUP_PARTICLE, SHAPE_GROUP_PARTICLE, false);
}

void Physics::update(float elapsed) {
    if (!scene) {
        return;
    }
    renderDebug();
    simulate(elapsed);
    controllerManager->updateControllers();
}

void Physics::renderDebug() {
    if (debugEnabled && scene) {
        debugRenderer->setRenderable(scene->getDebugRenderable());
    }
}

void Physics::simulate(float elapsed) {
    scene->simulate(elapsed);
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
}

void Physics::fetchResults() {
    scene->fetchResults(NX_RIGID_BODY_FINISHED, false);
}

NxActor* Physics::createTriangleMeshActor(FBXModel* model) {
    MeshArrays arrays;
    NxTriangleMeshDesc meshDesc;
    describeMesh(*model, arrays, meshDesc);
    meshDesc.heightFieldVerticalAxis = NX_Y;
    meshDesc.heightFieldVerticalExtent = -10000.0f;
    static NxCookingInterface* cookingInterface = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    if (!scene || !cookingInterface) {
        return nullptr;
    }
    NxTriangleMeshShapeDesc meshShape;
    // Below the level; the callers move the actor into place.
    return cookStaticActor(*sdk, *scene, *cookingInterface, meshDesc, &NxCookingInterface::NxCookTriangleMesh,
                           &NxPhysicsSDK::createTriangleMesh, meshShape, NxVec3(0.0f, -20.0f, 0.0f));
}

NxActor* Physics::createConvexMeshActor(FBXModel* model) {
    MeshArrays arrays;
    NxConvexMeshDesc meshDesc;
    describeMesh(*model, arrays, meshDesc);
    static NxCookingInterface* cookingInterface = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    if (!scene || !cookingInterface) {
        return nullptr;
    }
    NxConvexShapeDesc convexShape;
    return cookStaticActor(*sdk, *scene, *cookingInterface, meshDesc, &NxCookingInterface::NxCookConvexMesh,
                           &NxPhysicsSDK::createConvexMesh, convexShape, NxVec3(0.0f, 0.0f, 0.0f));
}

NxController* Physics::createCapsuleController(Object3D* owner, float height, float radius) {
    NxCapsuleControllerDesc desc;
    desc.height = height;
    desc.radius = radius;
    desc.userData = owner;
    if (!scene || !desc.isValid()) {
        return nullptr;
    }
    desc.callback = sharedHitReport();
    return controllerManager->createController(scene, desc);
}

NxActor* Physics::createCapsuleActor(Object3D* owner, float height, float radius) {
    if (!scene) {
        return nullptr;
    }
    NxBodyDesc bodyDesc;
    NxCapsuleShapeDesc capsuleDesc;
    capsuleDesc.height = height;
    capsuleDesc.radius = radius;
    capsuleDesc.userData = owner;
    capsuleDesc.group = SHAPE_GROUP_CAPSULE;
    capsuleDesc.shapeFlags = NX_SF_FEATURE_INDICES;
    capsuleDesc.localPose.t.set(0.0f, radius + height / 2.0f, 0.0f);

    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&capsuleDesc);
    actorDesc.body = &bodyDesc;
    actorDesc.density = 20.0f;
    actorDesc.userData = owner;
    NxActor* actor = scene->createActor(actorDesc);
    if (actor) {
        actor->userData = owner;
    }
    return actor;
}
