#pragma once

#include "Vector3D.h"

#include <string>
#include <vector>

class List;
class Object3D;
class AIObject3D;
class HUD;
class FBXModel;
class WaypointGraph;
class Timer;

// The level: the scene-object list, the player, the flock, the shared models, the waypoint graph, the
// frame timer and the game's counters. Built once at start-up and kept until the process ends.
class Scene {
public:
    List* objects;
    Object3D* player;
    Object3D* marker;
    float frameTime;
    HUD* hud;
    float gameTime;
    int wolfCount;
    std::vector<AIObject3D*> sheep;
    FBXModel* rocketModel;
    FBXModel* flagModel;
    FBXModel* sphereModel;
    FBXModel* wolfModel;
    std::vector<FBXModel*> models;
    int renderMode;
    int sheepCount;
    WaypointGraph* waypointGraph;
    Timer* timer;
    float framesThisSecond;
    float secondTime;
    int rocketCount;
    float physicsTime;

    Scene();
    void initScene();
    void init();
    void update();
    float getFrameTime() const;
    void setFrameTime(float seconds);
    void callSheep(Vector3D target);
    void launchRocket(Vector3D position, Vector3D velocity, Vector3D acceleration);

private:
    // A model that cannot be imported ends start-up with a message naming its file and exit status 1.
    void loadModels();
    void addLevelMesh(FBXModel* meshModel, const char* meshName, bool turned, int group, Vector3D placement);
    void addSky();
    void addGoal();
    void addPlayer();
    void addSheep(int index);
    void addMarker();
    void applyRenderMode();
    void moveControllers();
    void tickSecond();
    void spawnWolf();
    Vector3D clearOfTheLevel(Vector3D point) const;
    static std::string numberedName(const char* prefix, int number);
};
