#include "Models.h"

#include "Level.h"

#include <string>
#include <utility>

namespace assetgen {

namespace {

constexpr int kKeysPerCycle = 12;

// sin(2 pi k / kKeysPerCycle), exact where it is 0 (the rounding of pi would leave a trace there).
double cycleSine(int k) {
    const double value = std::sin(2 * kPi * k / kKeysPerCycle);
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
        const int phaseKeys = static_cast<int>(phase * kKeysPerCycle);
        for (int k = 0; k <= kKeysPerCycle; ++k) {
            curve.keys.push_back(amplitude * cycleSine((cycles * k + phaseKeys) % kKeysPerCycle));
        }
        model.take.curves.push_back(curve);
    }

    // The root bone dips at every key by as much as the swinging legs lift the character's lowest
    // point, so that the feet stay on the ground through the stride instead of hovering.
    void dipWithStride(int root) { dippingBone = root; }

    Model finish() {
        if (dippingBone >= 0) {
            addDip();
        }
        const double toModel = 1.0 / body.scale;
        for (Vec3& point : model.mesh.points) {
            point = point * toModel;
        }
        for (Bone& bone : model.skeleton) {
            bone.translation = bone.translation * toModel;
        }
        for (Curve& curve : model.take.curves) {
            if (curve.channel == 'T') {
                for (double& key : curve.keys) {
                    key *= toModel;
                }
            }
        }
        return model;
    }

private:
    // The lowest point of the mesh at one key of the take: every point turned with its own bone
    // about that bone's origin (the characters' swinging bones hang straight from the root).
    double lowestAt(int key) const {
        double lowest = 1e30;
        for (std::size_t p = 0; p < model.mesh.points.size(); ++p) {
            const int bone = model.mesh.bones[p];
            const Vec3 origin = boneOrigin(model.skeleton, bone);
            Vec3 point = model.mesh.points[p] - origin;
            for (const Curve& curve : model.take.curves) {
                if (curve.bone == bone && curve.channel == 'R') {
                    point = turned(point, curve.axis, radians(curve.keys[key]));
                }
            }
            lowest = std::min(lowest, (point + origin).y);
        }
        return lowest;
    }

    static Vec3 turned(Vec3 p, int axis, double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        switch (axis) {
        case 0:
            return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
        case 1:
            return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
        default:
            return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
        }
    }

    void addDip() {
        Curve curve{dippingBone, 'T', 1, {}};
        const double bind = model.skeleton[dippingBone].translation.y;
        const double standing = lowestAt(0);
        for (int k = 0; k <= kKeysPerCycle; ++k) {
            curve.keys.push_back(bind - (lowestAt(k) - standing));
        }
        model.take.curves.push_back(curve);
    }

    CharacterBody body;
    Model model;
    int dippingBone = -1;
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
    CharacterBuilder builder("Sheep", kSheepBody, "AniSheepRun2.tga");
    const double f = builder.feet();
    Mesh& mesh = builder.mesh();
    const int body = builder.bone("Body", -1, {0, f + 1.15, 0});
    addEllipsoid(mesh, {0, f + 1.2, -0.05}, {0.72, 0.58, 1.0}, 20, 12, body, wool);
    addEllipsoid(mesh, {0, f + 1.25, -1.02}, {0.16, 0.16, 0.13}, 8, 5, body, wool);
    const int head = builder.bone("Head", body, {0, f + 1.45, 0.85});
    addEllipsoid(mesh, {0, f + 1.55, 1.18}, {0.27, 0.31, 0.4}, 14, 8, head, face);
    addEllipsoid(mesh, {0, f + 1.8, 1.02}, {0.25, 0.15, 0.25}, 10, 6, head, wool);
    for (double side : {-1.0, 1.0}) {
        addEllipsoid(mesh, {side * 0.32, f + 1.68, 1.05}, {0.17, 0.05, 0.09}, 8, 4, head, face);
    }
    addFourLegs(builder, body, 0.38, 0.6, f + 0.85, 0.11, 0.09, 28, legs);
    builder.swing(head, 0, 6, 0, 2);
    builder.dipWithStride(body);
    return builder.finish();
}

Model wolf() {
    // Texture: back fur in the upper half, the light belly and face bottom left, nose and ear tips
    // bottom right. About 1.9 tall to the ear tips and 3.7 from nose to tail, beside a herder of 3.
    const UvRect fur{0, 0.5, 1, 1}, light{0, 0, 0.5, 0.5}, dark{0.5, 0, 1, 0.5};
    CharacterBuilder builder("Wolf", kWolfBody, "Wolf2.tga");
    const double f = builder.feet();
    Mesh& mesh = builder.mesh();
    const int body = builder.bone("Body", -1, {0, f + 1.05, 0});
    addEllipsoid(mesh, {0, f + 1.08, -0.1}, {0.34, 0.36, 0.95}, 20, 12, body, fur);
    addEllipsoid(mesh, {0, f + 1.12, 0.5}, {0.38, 0.44, 0.48}, 16, 10, body, light);
    const int head = builder.bone("Head", body, {0, f + 1.35, 0.9});
    addEllipsoid(mesh, {0, f + 1.5, 1.15}, {0.25, 0.25, 0.3}, 14, 8, head, fur);
    addTube(mesh, {0, f + 1.45, 1.3}, {0, f + 1.36, 1.78}, 0.15, 0.07, 12, head, light);
    addEllipsoid(mesh, {0, f + 1.37, 1.8}, {0.06, 0.05, 0.05}, 8, 4, head, dark);
    for (double side : {-1.0, 1.0}) {
        addTube(mesh, {side * 0.13, f + 1.68, 1.1}, {side * 0.16, f + 1.93, 1.06}, 0.09, 0.015, 8, head,
                dark);
    }
    const int tail = builder.bone("Tail", body, {0, f + 1.25, -1.0});
    addTube(mesh, {0, f + 1.25, -1.0}, {0, f + 0.8, -1.8}, 0.13, 0.05, 10, tail, fur);
    // Short, thick legs under a deep chest: a wolf's, not a deer's.
    addFourLegs(builder, body, 0.21, 0.58, f + 0.95, 0.14, 0.1, 32, fur);
    builder.swing(tail, 1, 15, 0);
    builder.swing(head, 0, 5, 0, 2);
    builder.dipWithStride(body);
    return builder.finish();
}

Model herder() {
    // Texture: skin and hat on top, the shirt across the middle, trousers and boots below.
    const UvRect skin{0, 0.75, 0.5, 1}, hat{0.5, 0.75, 1, 1}, shirt{0, 0.4, 1, 0.75},
        trousers{0, 0, 0.5, 0.4}, boots{0.5, 0, 1, 0.4};
    CharacterBuilder builder("Herder", kPlayerBody, "Tarvelin.tga");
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
    builder.dipWithStride(hips);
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
    for (Vec3& point : metres.points) {
        point = point * (1.0 / scale);
    }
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
