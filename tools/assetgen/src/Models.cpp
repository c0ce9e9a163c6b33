#include "Models.h"

#include "Level.h"

#include <string>
#include <utility>

namespace assetgen {

namespace {

constexpr int keysPerCycle = 12;

// sin(2 pi k / keysPerCycle), exact where it is 0 (the rounding of pi would leave a trace there).
double cycleSine(int k) {
    const double value = std::sin(2 * pi * k / keysPerCycle);
    return std::abs(value) < 1e-12 ? 0.0 : value;
}

Material plainMaterial() {
    return {{0.5, 0.5, 0.5}, {0.9, 0.9, 0.9}, {0.15, 0.15, 0.15}, 12};
}

// Builds a skinned character in metres around its drawing origin (0.5 below the capsule centre),
// then scales it into model space.
class CharacterBuilder {
public:
    CharacterBuilder(const char* name, CharacterBody body, const char* texture) : body(body) {
        model.name = name;
        model.textureFile = texture;
        model.material = plainMaterial();
        model.take = {"Run", 1.0, {}};
    }

    // Height of the feet relative to the drawing origin, in metres (below it, so negative).
    double feet() const { return body.feetInModel() * body.scale; }

    int bone(const char* name, int parent, Vec3 origin) {
        const Vec3 parentOrigin = parent < 0 ? Vec3{} : boneOrigin(model.skeleton, parent);
        model.skeleton.push_back({name, parent, origin - parentOrigin});
        return static_cast<int>(model.skeleton.size()) - 1;
    }

    Mesh& mesh() { return model.mesh; }

    // A rotation back and forth about an axis, starting from the bind pose so that the first frame
    // (the idle pose) stands straight; a phase of half a cycle swings the other way first. The keys
    // come from one table of the cycle, so the last key is exactly the first.
    void swing(int bone, int axis, double amplitude, double phase, int cycles = 1) {
        Curve curve{bone, 'R', axis, {}};
        const int phaseKeys = static_cast<int>(phase * keysPerCycle);
        for (int k = 0; k <= keysPerCycle; ++k)
            curve.keys.push_back(amplitude * cycleSine((cycles * k + phaseKeys) % keysPerCycle));
        model.take.curves.push_back(curve);
    }

    // The body rises and falls twice a cycle, once with each stride.
    void bob(int bone, double height) {
        Curve curve{bone, 'T', 1, {}};
        for (int k = 0; k <= keysPerCycle; ++k)
            curve.keys.push_back(height * (1 - cycleSine((2 * k + keysPerCycle / 4) % keysPerCycle)) / 2);
        bobbing.push_back(curve);
    }

    Model finish() {
        const double toModel = 1.0 / body.scale;
        for (Vec3& point : model.mesh.points)
            point = point * toModel;
        for (Bone& bone : model.skeleton)
            bone.translation = bone.translation * toModel;
        for (Curve curve : bobbing) {
            const double bind = model.skeleton[curve.bone].translation.y;
            for (double& key : curve.keys)
                key = bind + key * toModel;
            model.take.curves.push_back(curve);
        }
        return model;
    }

private:
    CharacterBody body;
    Model model;
    std::vector<Curve> bobbing;
};

// Four legs hanging from hips at (±x, hipHeight, ±z), each its own bone, swinging in a trot:
// diagonal pairs together.
void addFourLegs(CharacterBuilder& builder, int body, double x, double z, double hipHeight, double radiusTop,
                 double radiusBottom, double amplitude, UvRect uv) {
    const char* names[4] = {"LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight"};
    for (int leg = 0; leg < 4; ++leg) {
        const double side = leg % 2 == 0 ? x : -x;
        const double end = leg < 2 ? z : -z;
        const Vec3 hip{side, hipHeight, end};
        const int bone = builder.bone(names[leg], body, hip);
        addTube(builder.mesh(), hip, {side, builder.feet(), end}, radiusTop, radiusBottom, 10, bone, uv);
        const bool diagonalA = leg == 0 || leg == 3;
        builder.swing(bone, 0, amplitude, diagonalA ? 0 : 0.5);
    }
}

Model sheep() {
    // Texture: wool in the upper half, the dark face bottom left, the legs bottom right.
    const UvRect wool{0, 0.5, 1, 1}, face{0, 0, 0.5, 0.5}, legs{0.5, 0, 1, 0.5};
    CharacterBuilder builder("Sheep", sheepBody, "AniSheepRun2.tga");
    const double f = builder.feet();
    Mesh& mesh = builder.mesh();
    const int body = builder.bone("Body", -1, {0, f + 1.15, 0});
    addEllipsoid(mesh, {0, f + 1.2, -0.05}, {0.72, 0.58, 1.0}, 20, 12, body, wool);
    addEllipsoid(mesh, {0, f + 1.25, -1.02}, {0.16, 0.16, 0.13}, 8, 5, body, wool);
    const int head = builder.bone("Head", body, {0, f + 1.45, 0.85});
    addEllipsoid(mesh, {0, f + 1.55, 1.18}, {0.27, 0.31, 0.4}, 14, 8, head, face);
    addEllipsoid(mesh, {0, f + 1.8, 1.02}, {0.25, 0.15, 0.25}, 10, 6, head, wool);
    for (double side : {-1.0, 1.0})
        addEllipsoid(mesh, {side * 0.32, f + 1.68, 1.05}, {0.17, 0.05, 0.09}, 8, 4, head, face);
    addFourLegs(builder, body, 0.38, 0.6, f + 0.85, 0.11, 0.09, 28, legs);
    builder.swing(head, 0, 6, 0, 2);
    builder.bob(body, 0.05);
    return builder.finish();
}

Model wolf() {
    // Texture: back fur in the upper half, the light belly and face bottom left, nose and ear tips
    // bottom right.
    const UvRect fur{0, 0.5, 1, 1}, light{0, 0, 0.5, 0.5}, dark{0.5, 0, 1, 0.5};
    CharacterBuilder builder("Wolf", wolfBody, "Wolf2.tga");
    const double f = builder.feet();
    Mesh& mesh = builder.mesh();
    const int body = builder.bone("Body", -1, {0, f + 2.0, 0});
    addEllipsoid(mesh, {0, f + 2.05, -0.1}, {0.6, 0.6, 1.55}, 20, 12, body, fur);
    addEllipsoid(mesh, {0, f + 2.1, 0.9}, {0.62, 0.72, 0.75}, 16, 10, body, light);
    const int head = builder.bone("Head", body, {0, f + 2.5, 1.5});
    addEllipsoid(mesh, {0, f + 2.75, 1.95}, {0.42, 0.42, 0.5}, 14, 8, head, fur);
    addTube(mesh, {0, f + 2.64, 2.25}, {0, f + 2.5, 3.0}, 0.24, 0.11, 12, head, light);
    addEllipsoid(mesh, {0, f + 2.52, 3.0}, {0.1, 0.08, 0.08}, 8, 4, head, dark);
    for (double side : {-1.0, 1.0})
        addTube(mesh, {side * 0.22, f + 3.05, 1.85}, {side * 0.27, f + 3.55, 1.78}, 0.14, 0.02, 8, head,
                dark);
    const int tail = builder.bone("Tail", body, {0, f + 2.25, -1.5});
    addTube(mesh, {0, f + 2.25, -1.5}, {0, f + 1.55, -2.65}, 0.2, 0.07, 10, tail, fur);
    addFourLegs(builder, body, 0.36, 1.05, f + 1.7, 0.17, 0.11, 32, fur);
    builder.swing(tail, 1, 15, 0);
    builder.swing(head, 0, 5, 0, 2);
    builder.bob(body, 0.08);
    return builder.finish();
}

Model herder() {
    // Texture: skin and hat on top, the shirt across the middle, trousers and boots below.
    const UvRect skin{0, 0.75, 0.5, 1}, hat{0.5, 0.75, 1, 1}, shirt{0, 0.4, 1, 0.75},
        trousers{0, 0, 0.5, 0.4}, boots{0.5, 0, 1, 0.4};
    CharacterBuilder builder("Herder", playerBody, "Tarvelin.tga");
    const double f = builder.feet();
    Mesh& mesh = builder.mesh();
    const int hips = builder.bone("Hips", -1, {0, f + 1.35, 0});
    addEllipsoid(mesh, {0, f + 1.35, 0}, {0.3, 0.2, 0.2}, 12, 6, hips, trousers);
    addTube(mesh, {0, f + 1.35, 0}, {0, f + 2.15, 0}, 0.29, 0.35, 14, hips, shirt);
    addEllipsoid(mesh, {0, f + 2.15, 0}, {0.43, 0.13, 0.22}, 14, 6, hips, shirt);
    // The face looks along -Z.
    const int head = builder.bone("Head", hips, {0, f + 2.3, 0});
    addTube(mesh, {0, f + 2.15, 0}, {0, f + 2.4, 0}, 0.1, 0.1, 8, head, skin);
    addEllipsoid(mesh, {0, f + 2.58, -0.04}, {0.2, 0.25, 0.22}, 14, 8, head, skin);
    addEllipsoid(mesh, {0, f + 2.55, -0.26}, {0.04, 0.05, 0.07}, 6, 4, head, skin);
    addTube(mesh, {0, f + 2.72, -0.04}, {0, f + 2.76, -0.04}, 0.38, 0.38, 16, head, hat);
    addTube(mesh, {0, f + 2.76, -0.04}, {0, f + 2.98, -0.04}, 0.2, 0.17, 14, head, hat);
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 1 : -1;
        const int arm = builder.bone(side == 0 ? "ArmLeft" : "ArmRight", hips, {x * 0.44, f + 2.1, 0});
        addTube(mesh, {x * 0.44, f + 2.1, 0}, {x * 0.5, f + 1.35, 0}, 0.1, 0.08, 10, arm, shirt);
        addEllipsoid(mesh, {x * 0.5, f + 1.27, 0}, {0.08, 0.09, 0.08}, 8, 4, arm, skin);
        const int leg = builder.bone(side == 0 ? "LegLeft" : "LegRight", hips, {x * 0.16, f + 1.3, 0});
        addTube(mesh, {x * 0.16, f + 1.3, 0}, {x * 0.16, f + 0.14, 0}, 0.13, 0.1, 10, leg, trousers);
        addBox(mesh, {x * 0.16, f + 0.08, -0.06}, {0.09, 0.08, 0.16}, leg, boots);
        // Each arm swings against the leg on its side.
        builder.swing(leg, 0, 35, side * 0.5);
        builder.swing(arm, 0, 30, 0.5 + side * 0.5);
    }
    builder.bob(hips, 0.06);
    return builder.finish();
}

Model levelModel(const char* name, const char* texture, Mesh modelSpace) {
    Model model;
    model.name = name;
    model.textureFile = texture;
    model.material = plainMaterial();
    model.mesh = std::move(modelSpace);
    return model;
}

// A static model built in metres around its drawing origin and scaled into model space.
Model staticModel(const char* name, const char* texture, Mesh metres, double scale) {
    for (Vec3& point : metres.points)
        point = point * (1.0 / scale);
    return levelModel(name, texture, std::move(metres));
}

Model flag() {
    // The marker stands 0.6 above the ground (1 below the player's capsule centre, which keeps the
    // skin width above ground). Texture: the pole on the left quarter, the cloth on the rest.
    Mesh mesh;
    const UvRect pole{0, 0, 0.25, 1}, cloth{0.25, 0, 1, 1};
    addTube(mesh, {0, -0.6, 0}, {0, 2.6, 0}, 0.05, 0.04, 10, 0, pole);
    addEllipsoid(mesh, {0, 2.65, 0}, {0.08, 0.08, 0.08}, 8, 4, 0, pole);
    addBox(mesh, {0.55, 2.2, 0}, {0.5, 0.34, 0.02}, 0, cloth);
    return staticModel("Flag", "Flag.tga", mesh, 0.005);
}

Model rocket() {
    // Drawn at 0.003 around the rocket's capsule, whose centre is 0.25 above the actor's origin;
    // it points along -Z. Texture: the painted body on top, the nose bottom left, fins bottom right.
    Mesh mesh;
    const UvRect body{0, 0.5, 1, 1}, nose{0, 0, 0.5, 0.5}, fins{0.5, 0, 1, 0.5};
    const double y = 0.25;
    addTube(mesh, {0, y, 0.45}, {0, y, -0.3}, 0.12, 0.12, 16, 0, body);
    addTube(mesh, {0, y, -0.3}, {0, y, -0.56}, 0.12, 0.01, 16, 0, nose);
    addTube(mesh, {0, y, 0.45}, {0, y, 0.52}, 0.08, 0.1, 12, 0, fins);
    addBox(mesh, {0, y, 0.36}, {0.22, 0.012, 0.09}, 0, fins);
    addBox(mesh, {0, y, 0.36}, {0.012, 0.22, 0.09}, 0, fins);
    return staticModel("Rocket", "Rocket.tga", mesh, 0.003);
}

Model checkerSphere() {
    Mesh mesh;
    addEllipsoid(mesh, {0, 0, 0}, {1, 1, 1}, 32, 16, 0, {});
    return staticModel("CheckerSphere", "checkerboard.tga", mesh, 0.01);
}

Model terrain() {
    return levelModel("Terrain", "Terrain2.tga", terrainMesh());
}
Model canyon() {
    return levelModel("Canyon", "orange.tga", canyonMesh());
}
Model powerPlant() {
    return levelModel("PowerPlant", "Oeltank.tga", powerPlantMesh());
}

Model sky() {
    // Lit or not, the sky keeps its own colours: full ambient and a highlight too faint to see. Not
    // none: the game skips a colour whose red part is 0 and would keep the terrain's highlight.
    Model model = levelModel("Sky", "Skyred.tga", skyMesh());
    model.material = {{1, 1, 1}, {1, 1, 1}, {0.01, 0.01, 0.01}, 1};
    return model;
}

} // namespace

const std::vector<ModelAsset>& modelAssets() {
    static const std::vector<ModelAsset> assets = {
        {"Schachbrettkugel100.fbx", "checkerboard.tga", checkerSphere},
        {"AniTarvelinRun5.fbx", "Tarvelin.tga", herder},
        {"AniSheepRun2.fbx", "AniSheepRun2.tga", sheep},
        {"Flag.fbx", "Flag.tga", flag},
        {"Rocket.fbx", "Rocket.tga", rocket},
        {"Level01Boden3.fbx", "Terrain2.tga", terrain},
        {"Sky.fbx", "Skyred.tga", sky},
        {"Level01Version6.fbx", "orange.tga", canyon},
        {"Oeltank.fbx", "Oeltank.tga", powerPlant},
        {"AniWolfRun4.fbx", "Wolf2.tga", wolf},
    };
    return assets;
}

} // namespace assetgen
