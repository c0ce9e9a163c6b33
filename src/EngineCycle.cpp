// The engine's frame: input, level update and drawing, and the player's controls.
#include "Camera.h"
#include "Engine.h"
#include "HUD.h"
#include "InputManager.h"
#include "List.h"
#include "Object3D.h"
#include "Renderer.h"
#include "Scene.h"

#include <GL/gl.h>

void Engine::gameCycle() {
    handleInput();
    level()->update();
    renderer->render();
}

namespace {

// q/e and horizontal mouse motion turn the player; vertical motion raises or lowers the camera.
// The mouse factors are integers and the camera step is an integer quotient, as the settings file
// gives them: a product below 10 units moves nothing.
void turnAndLook(Object3D* player, Camera* camera, const InputManager* input, const Engine* engine,
                 float dt) {
    if (input->keyQ) {
        player->turn(dt * 20.0f);
    }
    if (input->keyE) {
        player->turn(-20.0f * dt);
    }
    if (input->mouseMoved) {
        const int heightStep = (input->dy * engine->mouseSensYaw) / 10;
        camera->heightOffset += dt * static_cast<float>(heightStep);
        player->turn(dt * static_cast<float>(-engine->mouseSensPitch * input->dx));
    }
}

// Walking keys add up without normalising: diagonal walking is faster and opposite keys cancel, while
// the player still shows its moving pose.
void walk(Object3D* player, const InputManager* input) {
    const Vector3D playerAlign = player->getDirection();
    Vector3D playerVel(0.0f, 0.0f, 0.0f);
    bool moving = false;
    if (input->keyW) {
        playerVel = playerAlign;
        moving = true;
    }
    if (input->keyS) {
        playerVel += playerAlign * -1.0f;
        moving = true;
    }
    const Vector3D playerLeft = Vector3D::cross(playerAlign, player->up) * -1.0f;
    if (input->keyA) {
        playerVel += playerLeft;
        moving = true;
    }
    const Vector3D playerRight = playerLeft * -1.0f;
    if (input->keyD) {
        playerVel += playerRight;
        moving = true;
    }
    player->idlePose = !moving;
    playerVel *= 3.0f;
    if (player->controller != nullptr) {
        player->setControllerVelocity(playerVel * 0.8f);
    }
}

// The launch reads the camera offset as input left it this frame, before the camera clamps it.
void fireRocket(Scene* scene, Object3D* player, const Camera* camera) {
    const float lift = static_cast<float>(camera->heightOffset * -8.0 + 5.0);
    const Vector3D rocketvel = player->direction * 40.0f + Vector3D(0.0f, lift, 0.0f);
    const Vector3D rocketacc = rocketvel * -0.4f;
    scene->launchRocket(player->position + Vector3D(0.0f, 2.5f, 0.0f), rocketvel, rocketacc);
}

void dropMarker(Scene* scene, Object3D* player) {
    Object3D* marker = new Object3D();
    marker->setModel(scene->sphereModel);
    marker->setPosition(player->position);
    scene->objects->attach(marker);
    player->position.logPosition();
}

} // namespace

void Engine::handleInput() {
    InputManager* input = InputManager::getInstance();
    Scene* scene = level();
    Object3D* player = scene->player;
    Camera* camera = renderer->camera;
    const float dt = scene->getFrameTime();

    useWaypoints = input->useWaypoints;
    turnAndLook(player, camera, input, this, dt);
    walk(player, input);
    if (input->rightClick) {
        input->rightClick = false;
        scene->callSheep(player->position);
    }
    if (input->leftClick) {
        input->leftClick = false;
        fireRocket(scene, player, camera);
    }
    if (input->wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else {
        glPolygonMode(GL_FRONT, GL_FILL);
    }
    renderer->debugDraw = input->debugDraw;
    HUD* hud = levelHud();
    if (hud != nullptr) {
        hud->fpsText->shown = !input->fpsHidden;
    }
    if (input->dropMarker) {
        input->dropMarker = false;
        dropMarker(scene, player);
    }
}
