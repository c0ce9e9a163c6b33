#include "Engine.h"
#include "List.h"
#include "Object3D.h"
#include "Scene.h"
#include "Waypoint.h"

// Kept apart from the graph so that the search links without the level.
void Waypoint::createMarker() {
    Scene* level = Engine::getInstance()->level();
    marker = new Object3D();
    marker->setPosition(position);
    marker->setModel(level->sphereModel);
    level->objects->attach(marker);
}
