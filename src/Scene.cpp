/*
 * Builds the level and its objects. The constructor runs initScene, which loads every model and
 * cooks the terrain, canyon and power plant into static physics meshes. It then adds the sky,
 * goal, player, sheep, HUD and call marker to one object list. The terrain must come first,
 * because the first level mesh creates that list. init must be called afterwards to make the
 * waypoint graph and set every model's render mode, which applyRenderMode keeps in step with the
 * input manager.
 */
#include "Scene.h"

#include "AISheep.h"
#include "Engine.h"
#include "HUD.h"
#include "InputManager.h"
#include "List.h"
#include "Logfile.h"
#include "ModelAssets.h"
#include "Object3D.h"
#include "Physics.h"
#include "Timer.h"
#include "Waypoint.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The ten models in the order the level creates them; Scene::models keeps this order.
enum ModelIndex {
    SPHERE_MODEL,
    PLAYER_MODEL,
    SHEEP_MODEL,
    FLAG_MODEL,
    ROCKET_MODEL,
    TERRAIN_MODEL,
    SKY_MODEL,
    CANYON_MODEL,
    POWER_PLANT_MODEL,
    WOLF_MODEL,
    // Counts the entries: kModels must list one per enumerator, in the same order, since
    // loadModels fills models in kModels order and this enum indexes it.
    MODEL_COUNT
};

// Shared by the power plant mesh and the goal object, so the goal sits at the plant.
const Vector3D kPowerPlantPosition(-110.0f, 15.0f, -240.0f);
constexpr int kSheepInFlock = 6;

// A model that came out of its file empty, so that nothing of it could be drawn or cooked.
bool isEmpty(const FBXModel& model) {
    return model.controlPointCount <= 0 || model.polygonCount <= 0;
}

// Each model with the FBX file it is imported from.
struct ModelEntry {
    const char* fbxFile;
    FBXModel* (*create)();
};

// Within this file, fbxFile is used only in the error message of loadModels.
const ModelEntry kModels[MODEL_COUNT] = {
    {"Schachbrettkugel100.fbx", []() -> FBXModel* { return new CheckerSphereModel(); }},
    {"AniTarvelinRun5.fbx", []() -> FBXModel* { return new PlayerModel(); }},
    {"AniSheepRun2.fbx", []() -> FBXModel* { return new SheepModel(); }},
    {"Flag.fbx", []() -> FBXModel* { return new FlagModel(); }},
    {"Rocket.fbx", []() -> FBXModel* { return new RocketModel(); }},
    {"Level01Boden3.fbx",
     []() -> FBXModel* { return new GenericModel("Level01Boden3.fbx", "Terrain2.tga", 0.015f); }},
    {"Sky.fbx", []() -> FBXModel* { return new SkyModel(); }},
    {"Level01Version6.fbx",
     []() -> FBXModel* { return new GenericModel("Level01Version6.fbx", "orange.tga", 0.015f); }},
    {"Oeltank.fbx", []() -> FBXModel* { return new GenericModel("Oeltank.fbx", "Oeltank.tga", 0.02f); }},
    {"AniWolfRun4.fbx", []() -> FBXModel* { return new WolfModel(); }},
};

} // namespace

// The digits buffer from HUD::intToString is copied and then released with delete[]; e.g. ("wolf",
// 3) gives "wolf3".
std::string Scene::numberedName(const char* prefix, int number) {
    char* digits = HUD::intToString(number);
    const std::string result = std::string(prefix) + digits;
    delete[] digits;
    return result;
}

Scene::Scene()
    : objects(nullptr), player(nullptr), marker(nullptr), frameTime(0), hud(nullptr), gameTime(0),
      wolfCount(0), rocketModel(nullptr), flagModel(nullptr), sphereModel(nullptr), wolfModel(nullptr),
      renderMode(0), sheepCount(0), waypointGraph(nullptr), timer(nullptr), framesThisSecond(0),
      secondTime(0), rocketCount(0), physicsTime(0) {
    initScene();
    rocketCount = 0;
}

void Scene::initScene() {
    physicsTime = 0;
    // The one seeding of the run: every later draw continues this sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    hud = new HUD();
    gameTime = 0;
    wolfCount = 0;
    sheepCount = 0;

    // Models come first: each add step reads models, and addMarker needs flagModel, which is set
    // at the end of loadModels.
    loadModels();
    // The terrain is the first level mesh, so addLevelMesh creates the object list here; the sky,
    // goal, player, sheep, HUD and marker steps attach to it without a null check.
    addLevelMesh(models[TERRAIN_MODEL], "terrain", true, ACTOR_GROUP_TERRAIN,
                 Vector3D(-285.0f, 10.0f, -275.0f));
    addSky();
    addLevelMesh(models[CANYON_MODEL], "canyon1", true, ACTOR_GROUP_CANYON,
                 Vector3D(-270.0f, 15.5f, -350.0f));
    addLevelMesh(models[POWER_PLANT_MODEL], "powerplant", false, ACTOR_GROUP_TERRAIN, kPowerPlantPosition);
    addGoal();
    addPlayer();
    for (int i = 0; i < kSheepInFlock; ++i) {
        addSheep(i);
    }
    objects->attach(hud);
    addMarker();

    timer = new Timer();
    // A timer that fails to initialise is only logged; the scene is built anyway.
    if (!timer->init()) {
        Logfile::getInstance()->write("timer could not be initialised.");
    }
    framesThisSecond = 0;
    secondTime = 0;
}

void Scene::loadModels() {
    for (const ModelEntry& entry : kModels) {
        FBXModel* model = entry.create();
        // The level cannot be played without one of its models.
        if (isEmpty(*model)) {
            Engine::refuseStartUp(std::string("model file \"") + entry.fbxFile +
                                  "\" could not be imported: the level cannot be built");
        }
        models.push_back(model);
    }
    // Cached for later use: the marker takes flagModel, and the rocket and wolf models are read
    // when those objects are made during play.
    sphereModel = models[SPHERE_MODEL];
    flagModel = models[FLAG_MODEL];
    rocketModel = models[ROCKET_MODEL];
    wolfModel = models[WOLF_MODEL];
}

// A level mesh: a static physics actor cooked from its model and moved into place. The first one, the
// terrain, becomes the head of the object list.
void Scene::addLevelMesh(FBXModel* meshModel, const char* meshName, bool turned, int group,
                         Vector3D placement) {
    Object3D* mesh = new Object3D();
    mesh->kind = KIND_LEVEL;
    mesh->setModel(meshModel);
    mesh->setName(meshName);
    // When no actor comes back, the mesh is still listed, but it is neither turned, placed nor
    // grouped.
    mesh->actor = Engine::getInstance()->physics->createTriangleMeshActor(meshModel);
    if (mesh->actor) {
        if (turned) {
            mesh->setOrientationY(90.0f);
        }
        mesh->actor->setGlobalPosition(NxVec3(placement.x, placement.y, placement.z));
        mesh->actor->setGroup(static_cast<NxActorGroup>(group));
        mesh->actor->userData = mesh;
    } else {
        Logfile::getInstance()->write("no physics actor for ", meshName);
    }
    // objects is null only before the first level mesh, which becomes the head of the new list.
    if (objects) {
        objects->attach(mesh);
    } else {
        objects = new List(mesh);
    }
}

void Scene::addSky() {
    Object3D* sky = new Object3D();
    sky->setModel(models[SKY_MODEL]);
    sky->setPosition(Vector3D(0.0f, -20.0f, 0.0f));
    // Seen from inside.
    sky->materialFace = GL_FRONT_AND_BACK;
    objects->attach(sky);
}

void Scene::addGoal() {
    // The goal has no model or actor: it is a named point of kind KIND_GOAL at the power plant.
    Object3D* goal = new Object3D();
    goal->setName("FIN");
    goal->kind = KIND_GOAL;
    goal->setPosition(kPowerPlantPosition);
    objects->attach(goal);
}

void Scene::addPlayer() {
    player = new Object3D();
    player->setModel(models[PLAYER_MODEL]);
    player->kind = KIND_PLAYER;
    player->setPosition(Vector3D(0.0f, 5.0f, 0.0f));
    player->setName("playr");
    player->yawOffset = 0.0f;
    objects->attach(player);
    // Height 2 and radius 0.5, in the argument order createController takes for wolves.
    player->createController(2.0f, 0.5f);
}

void Scene::addSheep(int index) {
    AISheep* sheep1 = new AISheep();
    sheep1->kind = KIND_SHEEP;
    sheep1->setModel(models[SHEEP_MODEL]);
    sheep1->setName(numberedName("sheep", index).c_str());
    // Sheep stand 10 apart in a row: index 0 at x -30, index 5 at x 20.
    sheep1->setPosition(Vector3D(static_cast<float>(index * 10 - 30), 10.0f, -20.0f));
    sheep1->yawOffset = 90.0f;
    objects->attach(sheep1);
    sheep1->createController(0.5f, 1.0f);
    sheep1->setBoundingRadius(0.1f);
    // Without a controller the sheep stays listed, but its body gets no group or userData.
    if (sheep1->controller) {
        NxActor* body = sheep1->controller->getActor();
        body->setGroup(ACTOR_GROUP_SHEEP);
        body->userData = sheep1;
    }
    sheep.push_back(sheep1);
    ++sheepCount;
}

void Scene::addMarker() {
    marker = new Object3D();
    marker->setModel(flagModel);
    objects->attach(marker);
    marker->visible = false;
}

void Scene::init() {
    // Anything that walks waypoints needs init to have run, because the constructor does not make
    // the graph.
    waypointGraph = new WaypointGraph();
    applyRenderMode();
}

// Every model draws in the input manager's mode; without vertex buffers a request for them falls
// back to immediate mode, so that F6 cycles 0, 1, 0.
void Scene::applyRenderMode() {
    InputManager* input = InputManager::getInstance();
    if (input->renderMode == RENDER_VBO && !Engine::getInstance()->vboSupported) {
        input->renderMode = RENDER_IMMEDIATE;
    }
    for (FBXModel* model : models) {
        model->setRenderMode(input->renderMode);
    }
    // Remembered so that update reapplies the mode only after the input manager's mode changes.
    renderMode = input->renderMode;
}

float Scene::getFrameTime() const {
    return frameTime;
}

void Scene::setFrameTime(float seconds) {
    frameTime = seconds;
}
