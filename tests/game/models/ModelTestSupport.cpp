/*
 * Gives the model tests one shared setup and ways to observe what a model draws. prepare runs
 * once: it copies the demo assets into a run folder that lasts for the program, opens the window
 * and creates the engine; demoModel calls it first, then builds each named asset on first request
 * and hands back the same pointer afterwards. drawPicture and capturePositions both frame the
 * model through placeView, which sizes an orthographic box from scaledBounds. drawPicture reads
 * back lit RGB pixels, while capturePositions maps feedback window coordinates back into model
 * space. LogWatch remembers how long log.txt was when it was made and reports only the text added
 * since.
 */
#include "ModelTestSupport.h"

#include "Engine.h"
#include "Fixtures.h"
#include "GlWindow.h"
#include "ModelAssets.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace modeltest {

namespace {

namespace fs = std::filesystem;

// The run folder lives until the program ends; the log is written into it.
void enterRunFolder() {
    // The static is built on the first call; enterRunFolder is called only from prepare, which
    // runs once. copy_file throws if the target already exists.
    static TempWorkingFolder folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(HERDER_ASSET_DIR)) {
        fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
}

// Centre and radius of the model's drawn points (every baked frame too), scaled as the model draws.
void scaledBounds(const FBXModel& model, float centre[3], float& radius) {
    // The starting extremes of ±1e30 are replaced by the first point. Every baked frame is
    // included, so an animated model stays inside the view at every frame.
    float low[3] = {1e30f, 1e30f, 1e30f};
    float high[3] = {-1e30f, -1e30f, -1e30f};
    auto include = [&](const float* points) {
        for (int i = 0; i < model.polygonVertexCount; ++i) {
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], points[3 * i + k]);
                high[k] = std::max(high[k], points[3 * i + k]);
            }
        }
    };
    include(model.flatVertices);
    for (int f = 0; f < model.frameCount; ++f) {
        include(model.frames[f]);
    }
    radius = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // With no corners, the centre is 0 and each half-extent is 1, giving a radius of √3 × 1.2
        // ≈ 2.08. For example, x from -1 to 3 at scale 0.5 gives centre 0.5 and half-extent 1.
        centre[k] = model.polygonVertexCount > 0 ? (low[k] + high[k]) / 2 * model.scale : 0.0f;
        float half = model.polygonVertexCount > 0 ? (high[k] - low[k]) / 2 * model.scale : 1.0f;
        radius += half * half;
    }
    // The 1.2 leaves a margin, and the 1e-6 floor keeps glOrtho from getting a box of zero size.
    radius = std::max(std::sqrt(radius) * 1.2f, 1e-6f);
}

// The box is ±radius on all three axes, including depth. The centre is translated to the origin
// before the rotations, so the rotated model stays inside the bounding sphere and therefore inside
// the box.
void placeView(const FBXModel& model, float angle, float centre[3], float& radius) {
    scaledBounds(model, centre, radius);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-radius, radius, -radius, radius, -radius, radius);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(angle, 1, 0, 0);
    glRotatef(angle, 0, 1, 0);
    glTranslatef(-centre[0], -centre[1], -centre[2]);
}

} // namespace

// The static flag turns every repeated call into a no-op. The steps run in this order: run folder,
// window, engine.
void prepare() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    enterRunFolder();
    GlWindow::open();
    Engine::getInstance();
}

const std::vector<DemoAsset>& demoAssets() {
    // Built once on first call. Each create call returns a new model, which its caller owns.
    static const std::vector<DemoAsset> assets = {
        {"CheckerSphere", "Schachbrettkugel100.fbx", "checkerboard.tga", 0.01f, false,
         [] { return new CheckerSphereModel(); }},
        {"Player", "AniTarvelinRun5.fbx", "Tarvelin.tga", 0.01f, true, [] { return new PlayerModel(); }},
        {"Sheep", "AniSheepRun2.fbx", "AniSheepRun2.tga", 0.01f, true, [] { return new SheepModel(); }},
        {"Flag", "Flag.fbx", "Flag.tga", 0.005f, false, [] { return new FlagModel(); }},
        {"Rocket", "Rocket.fbx", "Rocket.tga", 0.015f, false, [] { return new RocketModel(); }},
        {"Terrain", "Level01Boden3.fbx", "Terrain2.tga", 0.015f, false,
         [] { return new GenericModel("Level01Boden3.fbx", "Terrain2.tga", 0.015f); }},
        {"Sky", "Sky.fbx", "Skyred.tga", 0.2f, false, [] { return new SkyModel(); }},
        {"Canyon", "Level01Version6.fbx", "orange.tga", 0.015f, false,
         [] { return new GenericModel("Level01Version6.fbx", "orange.tga", 0.015f); }},
        {"PowerPlant", "Oeltank.fbx", "Oeltank.tga", 0.02f, false,
         [] { return new GenericModel("Oeltank.fbx", "Oeltank.tga", 0.02f); }},
        {"Wolf", "AniWolfRun4.fbx", "Wolf2.tga", 0.016f, true, [] { return new WolfModel(); }},
    };
    return assets;
}

FBXModel* demoModel(const std::string& name) {
    prepare();
    // Never destroyed, like the game's own models, so they stay reachable until the program ends.
    static std::map<std::string, FBXModel*>& loaded = *new std::map<std::string, FBXModel*>();
    auto found = loaded.find(name);
    if (found != loaded.end()) {
        return found->second;
    }
    for (const DemoAsset& asset : demoAssets()) {
        if (name == asset.name) {
            return loaded[name] = asset.create();
        }
    }
    // An unknown name records a non-fatal failure and returns null.
    ADD_FAILURE() << "no demo asset " << name;
    return nullptr;
}

int Picture::litPixels() const {
    int lit = 0;
    // The i + 2 < size bound skips a trailing partial pixel. A pixel counts as lit when any of its
    // channels is non-zero.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        lit += rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0;
    }
    return lit;
}

Picture drawPicture(FBXModel& model, const std::function<void()>& drawing) {
    glClearColor(0, 0, 0, 1);
    glViewport(0, 0, kPictureSize, kPictureSize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    float centre[3];
    float radius;
    placeView(model, 30.0f, centre, radius);
    // A w of 0 makes the light directional, so the lighting does not depend on where the model
    // sits.
    const float light[4] = {0.3f, 1.0f, 0.5f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    // The push and pop keep any matrix change made by the drawing from leaking into the next
    // picture.
    glPushMatrix();
    drawing();
    glPopMatrix();
    // glFinish makes sure the drawing has completed before the pixels are read back; the read
    // takes 96 × 96 × 3 = 27648 bytes.
    glFinish();
    Picture picture;
    picture.rgb.resize(kPictureSize * kPictureSize * 3);
    glReadPixels(0, 0, kPictureSize, kPictureSize, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    return picture;
}

Picture drawPicture(FBXModel& model) {
    return drawPicture(model, [&] { model.draw(); });
}

// With an orthographic box of half-size r around the centre, a window coordinate w maps back to
// centre + (2w / size - 1) r; depth runs the other way.
std::vector<float> capturePositions(FBXModel& model, const std::function<void()>& drawing) {
    // The view uses angle 0, so window x and y line up with model x and y. The buffer allows 4
    // floats per corner plus 1024 spare.
    float centre[3];
    float radius;
    placeView(model, 0.0f, centre, radius);
    glViewport(0, 0, kPictureSize, kPictureSize);
    const std::vector<GLfloat> buffer =
        recordFeedback(GL_3D, static_cast<size_t>(model.polygonVertexCount) * 4 + 1024, drawing);
    std::vector<float> positions;
    for (std::size_t i = 0; i < buffer.size();) {
        // Each record is a polygon token, a vertex count, then three floats per vertex. Any other
        // token stops the parse with a failure.
        GLint token = static_cast<GLint>(buffer[i++]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        GLint count = static_cast<GLint>(buffer[i++]);
        for (GLint v = 0; v < count; ++v, i += 3) {
            // For example, with radius 2 and centre 0, window x = 72 gives (144 / 96 − 1) × 2 = 1.
            // The final division by scale returns the value to model space at scale 1.
            positions.push_back((centre[0] + (2 * buffer[i] / kPictureSize - 1) * radius) / model.scale);
            positions.push_back((centre[1] + (2 * buffer[i + 1] / kPictureSize - 1) * radius) / model.scale);
            // glOrtho puts near at −radius and far at +radius, so window depth 0 maps to centre +
            // radius.
            positions.push_back((centre[2] - (2 * buffer[i + 2] - 1) * radius) / model.scale);
        }
    }
    return positions;
}

LogWatch::LogWatch() : start(0) {
    // Opening at the end makes tellg return the file size; if there is no log yet, start stays 0.
    std::ifstream in("log.txt", std::ios::binary | std::ios::ate);
    if (in) {
        start = static_cast<size_t>(in.tellg());
    }
}

std::string LogWatch::added() const {
    std::ifstream in("log.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole log is read again each time. If the log is now shorter than start, the result is
    // empty.
    return start < text.size() ? text.substr(start) : std::string();
}

int LogWatch::count(const std::string& line) const {
    std::istringstream lines(added());
    int found = 0;
    for (std::string text; std::getline(lines, text);) {
        // Only whole lines that match exactly are counted, so a line that merely contains the text
        // does not count.
        found += text == line;
    }
    return found;
}

std::string fixturePath(const std::string& name) {
    return (fbxFixtureFolder() / name).string();
}

} // namespace modeltest
