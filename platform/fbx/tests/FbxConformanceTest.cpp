// The real-world files of the shared fixture folder, read through the public API.
#include "FbxSceneTestSupport.h"
#include "ObjFile.h"

#include <algorithm>
#include <cmath>

namespace {

using scenetest::Reader;

const char* const kAllFixtures[] = {"blender_279_sausage_7400_binary.fbx",
                                    "max2009_cube_texture_6100_ascii.fbx",
                                    "max2009_cube_texture_6100_binary.fbx",
                                    "max_transformed_skin_6100_ascii.fbx",
                                    "max_transformed_skin_7500_binary.fbx",
                                    "maya_anim_interpolation_6100_ascii.fbx",
                                    "maya_anim_interpolation_6100_binary.fbx",
                                    "maya_anim_interpolation_7700_ascii.fbx",
                                    "maya_cube_6100_ascii.fbx",
                                    "maya_cube_6100_binary.fbx",
                                    "maya_cube_7400_binary.fbx",
                                    "maya_cube_7500_ascii.fbx",
                                    "maya_cube_7500_binary.fbx",
                                    "maya_game_sausage_6100_ascii_wiggle.fbx",
                                    "maya_game_sausage_7500_ascii_deform.fbx"};

// Searches only the root's direct children, not deeper levels, and returns the first one whose
// attribute is a mesh, or nullptr when there is none. Most tests dereference the result straight
// away, so each fixture they use must have a mesh directly under the root.
KFbxNode* firstMeshChild(KFbxNode* root) {
    for (int i = 0; i < root->GetChildCount(); ++i) {
        // A child with no attribute is skipped before its attribute type is read.
        if (root->GetChild(i)->GetNodeAttribute() != nullptr &&
            root->GetChild(i)->GetNodeAttribute()->GetAttributeType() == KFbxNodeAttribute::eMESH) {
            return root->GetChild(i);
        }
    }
    return nullptr;
}

// Copies the scene's take names into std::string so that the whole list can be compared with one
// EXPECT_EQ. The order is whatever FillTakeNameArray gives, and the skin cases expect "Default" to
// come first.
std::vector<std::string> takeNames(KFbxScene& scene) {
    KArrayTemplate<KString*> names;
    scene.FillTakeNameArray(names);
    std::vector<std::string> result;
    for (int i = 0; i < names.GetCount(); ++i) {
        result.push_back(names[i]->Buffer());
    }
    return result;
}

// EXPECT rather than ASSERT inside the loop, so one fixture that fails to import does not stop the
// rest from being tried. SCOPED_TRACE puts the file name on every failure.
TEST(FbxConformance, EveryFixtureImports) {
    SKIP_WITHOUT_FIXTURES();
    for (const char* name : kAllFixtures) {
        SCOPED_TRACE(name);
        Reader reader;
        EXPECT_TRUE(reader.importFixture(name)) << reader.importer().GetLastErrorString();
        EXPECT_NE(firstMeshChild(reader.root()), nullptr);
    }
}

// The 6100 ASCII import is the reference. Every encoding, the reference itself included, must
// equal it exactly, and must also match the OBJ file within 1e-6.
TEST(FbxConformance, MayaCubeIsTheSameInAllFiveEncodingsAndMatchesItsObj) {
    SKIP_WITHOUT_FIXTURES();
    const ObjFile obj = readObj((fbxFixtureFolder() / "maya_cube.obj").string());
    // These counts guard the later indexing of obj.positions[point] for points 0 to 7 and
    // obj.faces[polygon] for polygons 0 to 5.
    ASSERT_EQ(obj.positions.size(), 8u);
    ASSERT_EQ(obj.faces.size(), 6u);
    Reader reference;
    ASSERT_TRUE(reference.importFixture("maya_cube_6100_ascii.fbx"));
    KFbxMesh* expected = firstMeshChild(reference.root())->GetMesh();
    for (const char* name :
         {"maya_cube_6100_ascii.fbx", "maya_cube_6100_binary.fbx", "maya_cube_7400_binary.fbx",
          "maya_cube_7500_ascii.fbx", "maya_cube_7500_binary.fbx"}) {
        SCOPED_TRACE(name);
        Reader reader;
        ASSERT_TRUE(reader.importFixture(name)) << reader.importer().GetLastErrorString();
        KFbxMesh* mesh = firstMeshChild(reader.root())->GetMesh();
        ASSERT_EQ(mesh->GetControlPointsCount(), 8);
        ASSERT_EQ(mesh->GetPolygonCount(), 6);
        ASSERT_EQ(mesh->GetTextureUVCount(), expected->GetTextureUVCount());
        for (int point = 0; point < 8; ++point) {
            // Positions and normals must be bit-for-bit equal across encodings; only the
            // comparison against the OBJ text allows a tolerance.
            EXPECT_EQ(mesh->GetControlPoints()[point], expected->GetControlPoints()[point]);
            EXPECT_EQ(mesh->GetNormals()[point], expected->GetNormals()[point]);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(mesh->GetControlPoints()[point][axis], obj.positions[point][axis], 1e-6);
            }
            // Each corner of the cube meets three faces: the normal is their normalised sum.
            for (int axis = 0; axis < 3; ++axis) {
                // Each axis of a corner normal has magnitude 1/sqrt(3), about 0.57735, because the
                // sum of three axis normals such as (1,1,1) has length sqrt(3).
                EXPECT_NEAR(std::fabs(mesh->GetNormals()[point][axis]), 1 / std::sqrt(3.0), 1e-12);
            }
        }
        for (int polygon = 0; polygon < 6; ++polygon) {
            ASSERT_EQ(mesh->GetPolygonSize(polygon), 4);
            for (int corner = 0; corner < 4; ++corner) {
                const int point = mesh->GetPolygonVertex(polygon, corner);
                // Polygons and their corners must come in the same order as the OBJ faces. In each
                // face corner, .first is the OBJ position index and .second is its UV index.
                EXPECT_EQ(point, obj.faces[polygon][corner].first);
                const int uv = mesh->GetTextureUVIndex(polygon, corner);
                // The UV index is bounds-checked before it is used to index GetTextureUV below.
                ASSERT_GE(uv, 0);
                ASSERT_LT(uv, mesh->GetTextureUVCount());
                EXPECT_EQ(uv, expected->GetTextureUVIndex(polygon, corner));
                // The OBJ UV is looked up through the OBJ's own UV index, so the mesh may number
                // its UVs differently as long as the values agree.
                EXPECT_NEAR(mesh->GetTextureUV()[uv][0], obj.uvs[obj.faces[polygon][corner].second][0], 1e-6);
                EXPECT_NEAR(mesh->GetTextureUV()[uv][1], obj.uvs[obj.faces[polygon][corner].second][1], 1e-6);
            }
        }
    }
}

// Both encodings are imported first. The loop checks material, texture and counts for each of
// them, and afterwards the two meshes are compared entry by entry.
TEST(FbxConformance, Max2009TexturedCubeIsTheSameInAsciiAndBinary) {
    SKIP_WITHOUT_FIXTURES();
    Reader ascii;
    Reader binary;
    ASSERT_TRUE(ascii.importFixture("max2009_cube_texture_6100_ascii.fbx"));
    ASSERT_TRUE(binary.importFixture("max2009_cube_texture_6100_binary.fbx"));
    for (Reader* reader : {&ascii, &binary}) {
        KFbxMesh* mesh = firstMeshChild(reader->root())->GetMesh();
        ASSERT_EQ(mesh->GetLayerCount(), 1);
        const KFbxLayerElementMaterial* materials = mesh->GetLayer(0)->GetMaterials();
        ASSERT_NE(materials, nullptr);
        ASSERT_EQ(materials->GetDirectArray().GetCount(), 1);
        KFbxSurfaceMaterial* material = materials->GetDirectArray().GetAt(0);
        // The class id is checked before the static_cast to KFbxSurfacePhong, so the cast is never
        // made on a material of another class.
        ASSERT_TRUE(material->GetClassId().Is(KFbxSurfacePhong::ClassId));
        auto* phong = static_cast<KFbxSurfacePhong*>(material);
        EXPECT_NEAR(phong->GetAmbientColor().Get()[0], 0.588235318660736, 1e-12);
        EXPECT_NEAR(phong->GetDiffuseColor().Get()[1], 0.588235318660736, 1e-12);
        EXPECT_NEAR(phong->GetSpecularColor().Get()[2], 0.899999976158142, 1e-12);
        EXPECT_NEAR(phong->GetShininess().Get(), 1.99999991737042, 1e-12);

        const KFbxLayerElementTexture* textures = mesh->GetLayer(0)->GetTextures();
        ASSERT_NE(textures, nullptr);
        ASSERT_EQ(textures->GetDirectArray().GetCount(), 1);
        EXPECT_STREQ(textures->GetDirectArray().GetAt(0)->GetName(), "Clouds");
        EXPECT_STREQ(textures->GetDirectArray().GetAt(0)->GetFileName(),
                     "C:\\Documents and Settings\\XP3\\My Documents\\tiny_clouds.png");
        // The cross-check below reads UVs 0 to 11 and three corners of each of the 12 polygons,
        // which relies on these counts.
        ASSERT_EQ(mesh->GetTextureUVCount(), 12);
        ASSERT_EQ(mesh->GetPolygonCount(), 12);
    }
    KFbxMesh* a = firstMeshChild(ascii.root())->GetMesh();
    KFbxMesh* b = firstMeshChild(binary.root())->GetMesh();
    // These two values are pinned only on the ASCII mesh. The binary mesh inherits them through
    // the exact UV and index comparisons that follow.
    EXPECT_EQ(a->GetTextureUVIndex(0, 0), 9);
    EXPECT_EQ(a->GetTextureUV()[11], KFbxVector2(1, 1));
    for (int uv = 0; uv < 12; ++uv) {
        EXPECT_EQ(a->GetTextureUV()[uv], b->GetTextureUV()[uv]);
    }
    for (int polygon = 0; polygon < 12; ++polygon) {
        for (int corner = 0; corner < 3; ++corner) {
            EXPECT_EQ(a->GetTextureUVIndex(polygon, corner), b->GetTextureUVIndex(polygon, corner));
            EXPECT_EQ(a->GetPolygonVertex(polygon, corner), b->GetPolygonVertex(polygon, corner));
        }
    }
    // The ASCII file writes 15 significant digits of what the binary file stores exactly.
    for (int point = 0; point < 8; ++point) {
        // Axis runs to 4, so the w component of each control point and normal is compared as well.
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_NEAR(a->GetControlPoints()[point][axis], b->GetControlPoints()[point][axis], 1e-12);
            EXPECT_NEAR(a->GetNormals()[point][axis], b->GetNormals()[point][axis], 1e-12);
        }
    }
}

// One skinned fixture: its full expected take list, the time span of takes[1] in ticks, and, in
// cluster order, each cluster's link name and control-point count.
struct SkinCase {
    const char* file;
    std::vector<std::string> takes;
    kLongLong start;
    kLongLong stop;
    std::vector<std::string> links;
    std::vector<int> influences;
};

TEST(FbxConformance, SkinnedFilesGiveTheirSkinsClustersAndTakes) {
    SKIP_WITHOUT_FIXTURES();
    const std::vector<std::string> maxBones = {"Bone001", "Bone002", "Bone003", "Bone004", "Bone005"};
    // Start and stop are KTime ticks. The sausage start of 1924423250 is 1.25 frames of the
    // 1539538600-tick frame used further below, so this take does not start at zero.
    const SkinCase cases[] = {
        {"max_transformed_skin_6100_ascii.fbx",
         {"Default", "Take 001"},
         0,
         153953860000LL,
         maxBones,
         {17, 29, 27, 17, 1}},
        {"max_transformed_skin_7500_binary.fbx",
         {"Default", "Take 001"},
         0,
         153953860000LL,
         maxBones,
         {17, 29, 27, 17, 1}},
        {"maya_game_sausage_6100_ascii_wiggle.fbx",
         {"Default", "wiggle"},
         1924423250LL,
         38488465000LL,
         {"joint3", "joint2", "joint1"},
         {8, 8, 8}},
        {"blender_279_sausage_7400_binary.fbx",
         {"Default", "Skeleton|Base", "Skeleton|Spin", "Skeleton|Wiggle"},
         0,
         1924423250LL,
         {"Bottom", "Middle", "Top"},
         {201, 240, 201}},
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.file);
        Reader reader;
        ASSERT_TRUE(reader.importFixture(c.file)) << reader.importer().GetLastErrorString();
        // The whole list is compared, so both the order and the count of takes must match.
        // takes[1] is the first name after "Default", and its span is checked next.
        EXPECT_EQ(takeNames(reader.scene()), c.takes);
        KFbxTakeInfo* first = reader.scene().GetTakeInfo(c.takes[1].c_str());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->mLocalTimeSpan.GetStart().Get(), c.start);
        EXPECT_EQ(first->mLocalTimeSpan.GetStop().Get(), c.stop);

        KFbxNode* meshNode = firstMeshChild(reader.root());
        KFbxMesh* mesh = meshNode->GetMesh();
        // Exactly one skin, which makes GetDeformer(0, eSKIN) valid on the next line.
        ASSERT_EQ(mesh->GetDeformerCount(KFbxDeformer::eSKIN), 1);
        auto* skin = static_cast<KFbxSkin*>(mesh->GetDeformer(0, KFbxDeformer::eSKIN));
        ASSERT_EQ(skin->GetClusterCount(), static_cast<int>(c.links.size()));
        // The mesh's global transform at time zero of whichever take is current. No SetCurrentTake
        // is called in this test.
        const KFbxXMatrix meshBind = meshNode->GetGlobalFromCurrentTake(KTime(0));
        for (int i = 0; i < skin->GetClusterCount(); ++i) {
            KFbxCluster* cluster = skin->GetCluster(i);
            EXPECT_EQ(cluster->GetLinkMode(), KFbxCluster::eNORMALIZE);
            ASSERT_NE(cluster->GetLink(), nullptr);
            EXPECT_EQ(cluster->GetLink()->GetName(), c.links[static_cast<size_t>(i)]);
            EXPECT_EQ(cluster->GetLink()->GetNodeAttribute()->GetAttributeType(),
                      KFbxNodeAttribute::eSKELETON);
            EXPECT_EQ(cluster->GetControlPointIndicesCount(), c.influences[static_cast<size_t>(i)]);
            for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k) {
                // Every index must be a valid control point, because skinnedWorldPoints uses these
                // indices to read GetControlPoints and to write its sums.
                EXPECT_LT(cluster->GetControlPointIndices()[k], mesh->GetControlPointsCount());
            }
            // These meshes were not moved after binding: the bind matrix is the mesh's global transform.
            KFbxXMatrix bind;
            cluster->GetTransformMatrix(bind);
            for (int e = 0; e < 16; ++e) {
                // All 16 matrix entries are compared with an absolute tolerance of 1e-4, and the
                // entry index is reported on failure.
                EXPECT_NEAR(bind.Buffer()[e], meshBind.Buffer()[e], 1e-4) << "entry " << e;
            }
        }
    }
}

// Pins cluster 0's link matrix and one weight to values read from the ASCII file. Entries 12 to 14
// of Buffer are the translation row, and entry 15 must be exactly 1.
TEST(FbxConformance, MaxSkinLinkMatricesAreTheBonesBindTransforms) {
    SKIP_WITHOUT_FIXTURES();
    Reader reader;
    ASSERT_TRUE(reader.importFixture("max_transformed_skin_6100_ascii.fbx"));
    auto* skin =
        static_cast<KFbxSkin*>(firstMeshChild(reader.root())->GetMesh()->GetDeformer(0, KFbxDeformer::eSKIN));
    KFbxXMatrix link;
    skin->GetCluster(0)->GetTransformLinkMatrix(link);
    EXPECT_DOUBLE_EQ(link.Buffer()[0], 0.999963462352753);
    EXPECT_DOUBLE_EQ(link.Buffer()[12], -25.4116115570068);
    EXPECT_DOUBLE_EQ(link.Buffer()[13], -19.3058376312256);
    EXPECT_DOUBLE_EQ(link.Buffer()[14], 1.51081693172455);
    EXPECT_EQ(link.Buffer()[15], 1.0);
    // The fifth weight of the fourth cluster.
    EXPECT_DOUBLE_EQ(skin->GetCluster(3)->GetControlPointWeights()[4], 0.456600040197372);
}

// The Bezier of a cubic segment sampled densely, the point nearest in time taken: an evaluation that
// shares nothing with the reader's own.
double sampledCubic(double t0, double v0, double t1, double v1, double slopeRight, double slopeLeft,
                    double weightRight, double weightLeft, double t) {
    // Control points of the cubic Bezier. The inner points lie at the weight fractions of the
    // segment's duration, and their values move from each key along its slope over that time. For
    // the test's first segment, dt = 1/3 and weightRight is about 0.2021, so xs[1] is about 0.0674
    // s.
    const double dt = t1 - t0;
    const double xs[4] = {t0, t0 + weightRight * dt, t1 - weightLeft * dt, t1};
    const double ys[4] = {v0, v0 + slopeRight * weightRight * dt, v1 - slopeLeft * weightLeft * dt, v1};
    double best = 1e300;
    double value = 0;
    // 200001 evenly spaced parameter values. The sample whose time lies nearest t gives the value,
    // so the result's time resolution is roughly dt / 200000.
    for (int i = 0; i <= 200000; ++i) {
        const double u = i / 200000.0;
        const double w[4] = {(1 - u) * (1 - u) * (1 - u), 3 * (1 - u) * (1 - u) * u, 3 * (1 - u) * u * u,
                             u * u * u};
        const double x = w[0] * xs[0] + w[1] * xs[1] + w[2] * xs[2] + w[3] * xs[3];
        // The strict comparison keeps the earliest sample on a tie.
        if (std::fabs(x - t) < best) {
            best = std::fabs(x - t);
            value = w[0] * ys[0] + w[1] * ys[1] + w[2] * ys[2] + w[3] * ys[3];
        }
    }
    return value;
}

TEST(FbxConformance, MayaAnimationFollowsConstantLinearAndCubicKeys) {
    SKIP_WITHOUT_FIXTURES();
    Reader reader;
    ASSERT_TRUE(reader.importFixture("maya_anim_interpolation_6100_ascii.fbx"));
    KFbxNode* cube = firstMeshChild(reader.root());
    // The take must be set before the lambda below evaluates anything. The lambda reads only the X
    // translation of the cube's global transform.
    ASSERT_TRUE(reader.scene().SetCurrentTake("Take 001"));
    const auto x = [cube](kLongLong ticks) { return cube->GetGlobalFromCurrentTake(KTime(ticks)).GetT()[0]; };
    const kLongLong frame = 1539538600LL; // 1/30 s
    struct Sample {
        kLongLong time;
        double expected;
    };
    // Expected X values at frame times, one for each kind of segment. The tolerance of 1e-9
    // requires an exact evaluation, not an approximate one.
    const Sample samples[] = {
        {-frame, 0},         // before the first key: held
        {10 * frame, -2},    // a key
        {15 * frame, -3},    // linear from -2 to -4
        {22 * frame, -4},    // constant: the key's own value
        {27 * frame, -8},    // constant "next": the next key's value
        {32 * frame, -8},    // constant
        {37 * frame, -10.8}, // linear from -10 at frame 35 to -12 at frame 40
        {42 * frame, -14},   // constant next
        {47 * frame, -14},   // constant
        {52 * frame, -14},   // constant next
        {55 * frame, -14},   // the last key
        {80 * frame, -14},   // after the last key: held
    };
    for (const Sample& sample : samples) {
        // Integer division turns the tick time back into a frame number: -frame is printed as -1.
        EXPECT_NEAR(x(sample.time), sample.expected, 1e-9) << "at frame " << sample.time / frame;
    }
    // The first segment is cubic with user slopes and weights.
    for (int f : {1, 3, 5, 8}) {
        // Frames 1, 3, 5 and 8 fall inside the first segment, which runs from the key 0 at 0 s to
        // the key -2 at 1/3 s, that is, frame 10.
        const double seconds = f / 30.0;
        const double expected = sampledCubic(0, 0, 1 / 3.0, -2, -44.2699165344238, -43.9210891723633,
                                             0.202120214700699, 0.205020502209663, seconds);
        // 1e-4 leaves room for the time resolution of sampledCubic.
        EXPECT_NEAR(x(f * frame), expected, 1e-4) << "at frame " << f;
    }
}

TEST(FbxConformance, MayaAnimationGivesTheSameTransformsInEveryEncoding) {
    SKIP_WITHOUT_FIXTURES();
    Reader reference;
    ASSERT_TRUE(reference.importFixture("maya_anim_interpolation_6100_ascii.fbx"));
    ASSERT_TRUE(reference.scene().SetCurrentTake("Take 001"));
    KFbxNode* expected = firstMeshChild(reference.root());
    for (const char* name :
         {"maya_anim_interpolation_6100_binary.fbx", "maya_anim_interpolation_7700_ascii.fbx"}) {
        SCOPED_TRACE(name);
        Reader reader;
        ASSERT_TRUE(reader.importFixture(name)) << reader.importer().GetLastErrorString();
        ASSERT_TRUE(reader.scene().SetCurrentTake("Take 001"));
        KFbxNode* cube = firstMeshChild(reader.root());
        // Every 1/60 s over the take and beyond it, so that each key and each segment kind is passed.
        for (int step = -2; step <= 130; ++step) {
            const KTime time(step * 769769300LL);
            const KFbxXMatrix a = cube->GetGlobalFromCurrentTake(time);
            const KFbxXMatrix b = expected->GetGlobalFromCurrentTake(time);
            for (int e = 0; e < 16; ++e) {
                // The ASCII 6.1 file writes slopes and weights to six significant digits.
                EXPECT_NEAR(a.Buffer()[e], b.Buffer()[e], 1e-4) << "entry " << e << " at step " << step;
            }
        }
    }
}

// Normalize-mode linear blend skinning as the game does it (the bind matrix with the mesh node's
// geometric transform), placed in world space by the mesh's own global transform.
std::vector<KFbxVector4> skinnedWorldPoints(KFbxNode& meshNode, KTime time) {
    // Each cluster's matrix, read right to left, maps a control point through the geometric
    // transform and the bind matrix, into the link's bind space, then by the link's current global
    // transform, and finally back into mesh space. The weighted results are summed per point,
    // divided by the point's total weight, and then placed in world space by meshGlobal.
    KFbxMesh* mesh = meshNode.GetMesh();
    const KFbxXMatrix meshGlobal = meshNode.GetGlobalFromCurrentTake(time);
    const int count = mesh->GetControlPointsCount();
    std::vector<KFbxVector4> sums(static_cast<size_t>(count), KFbxVector4(0, 0, 0, 0));
    std::vector<double> weights(static_cast<size_t>(count), 0.0);
    // The geometric offset of the mesh node is built from its source-set translation, rotation and
    // scaling.
    KFbxXMatrix geometry;
    geometry.SetT(meshNode.GetGeometricTranslation(KFbxNode::eSOURCE_SET));
    geometry.SetR(meshNode.GetGeometricRotation(KFbxNode::eSOURCE_SET));
    geometry.SetS(meshNode.GetGeometricScaling(KFbxNode::eSOURCE_SET));
    auto* skin = static_cast<KFbxSkin*>(mesh->GetDeformer(0, KFbxDeformer::eSKIN));
    for (int c = 0; c < skin->GetClusterCount(); ++c) {
        KFbxCluster* cluster = skin->GetCluster(c);
        KFbxXMatrix bind;
        KFbxXMatrix linkBind;
        cluster->GetTransformMatrix(bind);
        cluster->GetTransformLinkMatrix(linkBind);
        // Both transforms are evaluated at the same time in the current take, so the take has to
        // be set before this function is called.
        const KFbxXMatrix deform = meshGlobal.Inverse() * cluster->GetLink()->GetGlobalFromCurrentTake(time) *
                                   linkBind.Inverse() * bind * geometry;
        for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k) {
            const auto point = static_cast<size_t>(cluster->GetControlPointIndices()[k]);
            const double weight = cluster->GetControlPointWeights()[k];
            sums[point] += deform.MultT(mesh->GetControlPoints()[point]) * weight;
            weights[point] += weight;
        }
    }
    for (size_t point = 0; point < sums.size(); ++point) {
        // Dividing by the total weight normalises the blend: two influences of 0.25 each add up to
        // 0.5, and dividing by it makes them count as 1. A point with no weight keeps its rest
        // position, which is still moved into world space.
        sums[point] = meshGlobal.MultT(weights[point] != 0.0 ? sums[point] / weights[point]
                                                             : mesh->GetControlPoints()[point]);
    }
    return sums;
}

// One deformed comparison: the fixture, the take, a time in seconds, the OBJ file holding the
// expected world positions, and the largest distance allowed.
struct DeformedCase {
    const char* file;
    const char* take;
    double seconds;
    const char* obj;
    double tolerance;
};

// Each expected vertex must have a skinned control point within the tolerance: some OBJ files list
// their vertices in another order than the control points.
TEST(FbxConformance, SkinnedTakesMatchTheirDeformedObjFiles) {
    SKIP_WITHOUT_FIXTURES();
    // Times are written as frame number over frame rate, for example 10 / 24.0 for frame 10 of a
    // 24 fps take.
    const DeformedCase cases[] = {
        {"max_transformed_skin_6100_ascii.fbx", "Take 001", 5 / 30.0, "max_transformed_skin_5.obj", 0.01},
        {"max_transformed_skin_6100_ascii.fbx", "Take 001", 15 / 30.0, "max_transformed_skin_15.obj", 0.01},
        {"max_transformed_skin_7500_binary.fbx", "Take 001", 15 / 30.0, "max_transformed_skin_15.obj", 0.01},
        {"maya_game_sausage_6100_ascii_wiggle.fbx", "wiggle", 10 / 24.0, "maya_game_sausage_wiggle_10.obj",
         1e-3},
        {"maya_game_sausage_6100_ascii_wiggle.fbx", "wiggle", 18 / 24.0, "maya_game_sausage_wiggle_18.obj",
         1e-3},
        {"blender_279_sausage_7400_binary.fbx", "Skeleton|Wiggle", 20 / 24.0,
         "blender_279_sausage_wiggle_20.obj", 1e-3},
        // Joints with InheritType 2: the parent's own scale is not passed on.
        {"maya_game_sausage_7500_ascii_deform.fbx", "deform", 2.0, "maya_game_sausage_deform_8.obj", 1e-3},
    };
    for (const DeformedCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " against " + c.obj);
        const ObjFile obj = readObj((fbxFixtureFolder() / c.obj).string());
        Reader reader;
        ASSERT_TRUE(reader.importFixture(c.file)) << reader.importer().GetLastErrorString();
        ASSERT_TRUE(reader.scene().SetCurrentTake(c.take));
        KFbxNode* meshNode = firstMeshChild(reader.root());
        ASSERT_NE(meshNode, nullptr);
        KTime time;
        // SetSecondDouble turns the seconds into KTime ticks for evaluation.
        time.SetSecondDouble(c.seconds);
        const std::vector<KFbxVector4> points = skinnedWorldPoints(*meshNode, time);
        for (size_t v = 0; v < obj.positions.size(); ++v) {
            double nearest = 1e300;
            // A brute-force search for the nearest point. A skinned point may match several OBJ
            // vertices, and skinned points that match no OBJ vertex are never checked.
            for (const KFbxVector4& point : points) {
                double squared = 0;
                for (int axis = 0; axis < 3; ++axis) {
                    squared +=
                        (point[axis] - obj.positions[v][axis]) * (point[axis] - obj.positions[v][axis]);
                }
                nearest = std::min(nearest, std::sqrt(squared));
            }
            EXPECT_LT(nearest, c.tolerance) << "vertex " << v;
        }
    }
}

} // namespace
