// The level as its construction and second stage leave it, before any frame.
#include "LevelFixture.h"

#include "AISheep.h"
#include "Engine.h"
#include "FBXModel.h"
#include "HUD.h"
#include "InputManager.h"
#include "List.h"
#include "Object3D.h"
#include "Physics.h"
#include "Scene.h"
#include "Waypoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectVector(const Vector3D& actual, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

void expectVector(const NxVec3& actual, float x, float y, float z, float tolerance = 1e-4f) {
    expectVector(Vector3D(actual.x, actual.y, actual.z), x, y, z, tolerance);
}

Object3D* object3D(Node* node) {
    EXPECT_TRUE(node->is3D) << node->name;
    return static_cast<Object3D*>(node);
}

// The HUD comes after the level, the player and the flock, so that it is drawn over them; the marker
// closes the list, and everything made in play comes after it.
TEST(LevelSetup, ObjectListHoldsTheFourteenNodesInOrder) {
    Scene* scene = level().scene;
    const std::vector<Node*> nodes = listNodes();
    ASSERT_EQ(nodes.size(), 14u);
    struct Expected {
        const char* name;
        int kind;
    };
    const Expected expected[] = {{"terrain", KIND_LEVEL},    {"NoName", KIND_PLAIN}, {"canyon1", KIND_LEVEL},
                                 {"powerplant", KIND_LEVEL}, {"FIN", KIND_GOAL},     {"playr", KIND_PLAYER},
                                 {"sheep0", KIND_SHEEP},     {"sheep1", KIND_SHEEP}, {"sheep2", KIND_SHEEP},
                                 {"sheep3", KIND_SHEEP},     {"sheep4", KIND_SHEEP}, {"sheep5", KIND_SHEEP}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->name, expected[i].name);
        EXPECT_EQ(object3D(nodes[i])->kind, expected[i].kind);
    }
    EXPECT_EQ(nodes[0], scene->objects->head);
    EXPECT_EQ(nodes[5], scene->player);
    EXPECT_EQ(nodes[12], scene->hud);
    EXPECT_FALSE(nodes[12]->is3D);
    EXPECT_EQ(nodes[13], scene->marker);
    EXPECT_EQ(scene->marker->name, "NoName");
    EXPECT_FALSE(scene->marker->visible);
    EXPECT_EQ(scene->marker->model, scene->flagModel);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_TRUE(nodes[i]->visible) << i;
    }
}

// Ten models in creation order, each shared by every object that shows it.
TEST(LevelSetup, TenModelsInCreationOrderAtTheirScales) {
    Scene* scene = level().scene;
    ASSERT_EQ(scene->models.size(), 10u);
    const std::vector<Node*> nodes = listNodes();
    const FBXModel* const expected[] = {scene->sphereModel,        object3D(nodes[5])->model,
                                        object3D(nodes[6])->model, scene->flagModel,
                                        scene->rocketModel,        object3D(nodes[0])->model,
                                        object3D(nodes[1])->model, object3D(nodes[2])->model,
                                        object3D(nodes[3])->model, scene->wolfModel};
    const float scales[] = {0.01f, 0.01f, 0.01f, 0.005f, 0.015f, 0.015f, 0.2f, 0.015f, 0.02f, 0.016f};
    const bool animated[] = {false, true, true, false, false, false, false, false, false, true};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene->models[i], expected[i]);
        EXPECT_FLOAT_EQ(scene->models[i]->scale, scales[i]);
        EXPECT_EQ(scene->models[i]->animated, animated[i]);
        EXPECT_GT(scene->models[i]->polygonCount, 0);
    }
    for (int s = 7; s < 12; ++s) {
        EXPECT_EQ(object3D(nodes[s])->model, scene->models[2]) << "one sheep model for the flock";
    }
    EXPECT_EQ(object3D(nodes[4])->model, nullptr) << "the goal shows nothing";
}

// Each sheep stands at its start with its controller's centre half the controller's height above.
TEST(LevelSetup, SheepStandAtTheirStartsOnControllers) {
    Scene* scene = level().scene;
    ASSERT_EQ(scene->sheep.size(), 6u);
    EXPECT_EQ(scene->sheepCount, 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        AIObject3D* sheep = scene->sheep[i];
        EXPECT_EQ(sheep->name, "sheep" + std::to_string(i));
        EXPECT_NE(dynamic_cast<AISheep*>(sheep), nullptr);
        const float x = static_cast<float>(i * 10 - 30);
        expectVector(sheep->position, x, 10, -20);
        EXPECT_FLOAT_EQ(sheep->yawOffset, 90.0f);
        EXPECT_FLOAT_EQ(sheep->boundingRadius, 0.1f);
        ASSERT_NE(sheep->controller, nullptr);
        const NxExtendedVec3& centre = sheep->controller->getPosition();
        EXPECT_DOUBLE_EQ(centre.x, x);
        EXPECT_DOUBLE_EQ(centre.y, 10.25);
        EXPECT_DOUBLE_EQ(centre.z, -20.0);
        EXPECT_EQ(sheep->controller->getUserData(), sheep);
        EXPECT_EQ(sheep->controller->getActor()->getGroup(), ACTOR_GROUP_SHEEP);
        EXPECT_EQ(sheep->controller->getActor()->userData, sheep);
    }
}

TEST(LevelSetup, PlayerStandsAtTheStartOnItsController) {
    Object3D* player = level().scene->player;
    expectVector(player->position, 0, 5, 0);
    EXPECT_FLOAT_EQ(player->yawOffset, 0.0f);
    ASSERT_NE(player->controller, nullptr);
    const NxExtendedVec3& centre = player->controller->getPosition();
    EXPECT_DOUBLE_EQ(centre.y, 6.0);
    EXPECT_EQ(player->controller->getUserData(), player);
    // The player's controller actor is in no reported group and carries no owner.
    EXPECT_EQ(player->controller->getActor()->getGroup(), 0);
    EXPECT_EQ(player->controller->getActor()->userData, nullptr);
}

TEST(LevelSetup, GoalStandsAtThePowerPlantWithoutModelOrPhysics) {
    Object3D* goal = findObject("FIN");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->kind, KIND_GOAL);
    expectVector(goal->position, -110, 15, -240);
    EXPECT_EQ(goal->model, nullptr);
    EXPECT_EQ(goal->actor, nullptr);
    EXPECT_EQ(goal->controller, nullptr);
}

TEST(LevelSetup, SkyIsDrawnFromInsideBelowTheLevel) {
    Object3D* sky = object3D(listNodes()[1]);
    expectVector(sky->position, 0, -20, 0);
    EXPECT_EQ(sky->materialFace, static_cast<GLenum>(GL_FRONT_AND_BACK));
    EXPECT_EQ(sky->actor, nullptr);
}

// The contact report hears of a rocket meeting a wolf, a sheep or the level's geometry, nothing else;
// explosion particles pass through one another. The groups stand here as numbers: this is the test that
// holds the game's group table to its values.
TEST(LevelSetup, PhysicsReportsTheFourRocketPairs) {
    NxScene* scene = level().physics->scene;
    ASSERT_NE(scene, nullptr);
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            const bool rocketPair = (a == 4 && (b == 2 || b == 3 || b == 6 || b == 10)) ||
                                    (b == 4 && (a == 2 || a == 3 || a == 6 || a == 10));
            EXPECT_EQ(scene->getActorGroupPairFlags(a, b),
                      rocketPair ? static_cast<NxU32>(NX_NOTIFY_ON_START_TOUCH) : 0u)
                << a << "," << b;
        }
    }
    EXPECT_FALSE(scene->getGroupCollisionFlag(9, 9));
    EXPECT_TRUE(scene->getGroupCollisionFlag(9, 1));
    EXPECT_FLOAT_EQ(level().physics->timeStep, 0.025f);
}

// Terrain and canyon are turned by 90 degrees about Y, the power plant is not; each actor sits at its
// placement in its actor group, its mesh in the level-mesh shape group, owned by its object.
TEST(LevelSetup, LevelMeshActorsStandAtTheirPlacements) {
    struct Expected {
        const char* name;
        float x, y, z;
        bool turned;
        int group;
    };
    const Expected meshes[] = {{"terrain", -285, 10, -275, true, ACTOR_GROUP_TERRAIN},
                               {"canyon1", -270, 15.5f, -350, true, ACTOR_GROUP_CANYON},
                               {"powerplant", -110, 15, -240, false, ACTOR_GROUP_TERRAIN}};
    for (const Expected& e : meshes) {
        SCOPED_TRACE(e.name);
        Object3D* mesh = findObject(e.name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->actor, nullptr);
        const NxMat34 pose = mesh->actor->getGlobalPose();
        expectVector(pose.t, e.x, e.y, e.z);
        if (e.turned) {
            expectVector(pose.M.getRow(0), 0, 0, 1);
            expectVector(pose.M.getRow(1), 0, 1, 0);
            expectVector(pose.M.getRow(2), -1, 0, 0);
        } else {
            expectVector(pose.M.getRow(0), 1, 0, 0);
            expectVector(pose.M.getRow(2), 0, 0, 1);
        }
        EXPECT_EQ(mesh->actor->getGroup(), e.group);
        EXPECT_EQ(mesh->actor->userData, mesh);
        ASSERT_EQ(mesh->actor->getNbShapes(), 1u);
        EXPECT_EQ(mesh->actor->getShapes()[0]->getGroup(), SHAPE_GROUP_LEVEL);
        EXPECT_EQ(mesh->controller, nullptr);
    }
}

// The second stage: the waypoint graph exists and every model draws in the input manager's mode.
TEST(LevelSetup, SecondStageAppliesTheRenderModeAndBuildsTheWaypoints) {
    Scene* scene = level().scene;
    ASSERT_NE(scene->waypointGraph, nullptr);
    EXPECT_EQ(scene->waypointGraph->waypoints.size(), 7u);
    const int mode = InputManager::getInstance()->renderMode;
    EXPECT_EQ(scene->renderMode, mode);
    for (FBXModel* model : scene->models) {
        EXPECT_EQ(model->renderMode, mode);
    }
    EXPECT_EQ(scene->gameTime, 0.0f);
    EXPECT_EQ(scene->wolfCount, 0);
    EXPECT_EQ(scene->rocketCount, 0);
    EXPECT_EQ(scene->getFrameTime(), 0.0f) << "no frame measured yet";
    EXPECT_EQ(readLog().find("timer could not be initialised."), std::string::npos);
}

} // namespace
