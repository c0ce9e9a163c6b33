// Skinned animation: the deformation against real exporters' references, the three link modes, the
// bake, the clock and the blend that the animated routines draw.
#include "Fixtures.h"
#include "ModelTestSupport.h"
#include "ObjFile.h"
#include "SkinFixture.h"
#include "TempFolder.h"

#include "InputManager.h"
#include "ModelAssets.h"

#include <GL/glext.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using modeltest::capturePositions;
using modeltest::demoModel;
using modeltest::LogWatch;

// Ticks in one second of KTime as these tests write times; halves, thirtieths and twenty-fourths
// of it below give take spans and sample times.
const long long kTicksPerSecond = 46186158000LL;

class ModelAnimation : public ::testing::Test {
protected:
    // Runs modeltest::prepare once for the whole suite, before its first test.
    static void SetUpTestSuite() { modeltest::prepare(); }
};

// A model read from a file of the tests' own, not animated, so that a test drives the skinning itself.
std::unique_ptr<FBXModel> loadFile(const std::string& path) {
    return std::unique_ptr<FBXModel>(new GenericModel(path.c_str(), "NoTexture.tga", 1.0f));
}

// Every call rewrites the same skin.fbx, so the model is loaded from it at once, before another
// setup can overwrite it.
std::unique_ptr<FBXModel> loadSkin(const modeltest::SkinSetup& setup) {
    writeFile("skin.fbx", modeltest::skinnedTriangleFbx(setup));
    return loadFile("skin.fbx");
}

// The skinned position of each of the triangle's three control points.
std::vector<KFbxVector4> skinnedCorners(FBXModel& model, KTime time) {
    // The unique_ptr<float[]> takes the returned array and frees it with delete[]; corner c is
    // read from the three floats at 3c.
    std::unique_ptr<float[]> flat(model.computeSkinnedVertices(time));
    std::vector<KFbxVector4> corners;
    for (int c = 0; c < 3; ++c) {
        corners.emplace_back(flat[3 * c], flat[3 * c + 1], flat[3 * c + 2]);
    }
    return corners;
}

// Absolute tolerance of 1e-5 on x, y and z; the fourth component is not checked.
void expectPoint(const KFbxVector4& actual, double x, double y, double z) {
    EXPECT_NEAR(actual[0], x, 1e-5);
    EXPECT_NEAR(actual[1], y, 1e-5);
    EXPECT_NEAR(actual[2], z, 1e-5);
}

// A skin setup and the expected skinned position of each of the triangle's three corners at time
// 0.
struct LinkModeCase {
    const char* what;
    modeltest::SkinSetup setup;
    double expected[3][3];
};

TEST_F(ModelAnimation, TheLinkModesFinishTheWeightedSumTheirOwnWay) {
    // By the expectations, the bind corners are (0,0,0), (1,0,0) and (0,1,0), A moves its points
    // by (10,0,0) and B by (0,20,0). Normalize scales 0.25 and 0.25 to halves:
    // 0.5·(10,0,0)+0.5·(0,20,0) = (5,10,0). Total-one leaves the missing 0.75 at the bind point,
    // so a quarter of A gives (2.5,0,0). Additive adds each share to the bind point:
    // (0,0,0)+0.25·(10,0,0)+0.5·(0,20,0) = (2.5,10,0).
    const LinkModeCase cases[] = {
        {"normalize: two quarter weights act as two halves",
         {"Normalize", {{"A", {0, 2}, {0.25, 1.0}}, {"B", {0}, {0.25}}}, {}},
         {{5, 10, 0}, {1, 0, 0}, {10, 1, 0}}},
        {"total-one: a quarter weight moves a quarter of the way",
         {"Total1", {{"A", {0}, {0.25}}, {"B", {2}, {0.5}}}, {}},
         {{2.5, 0, 0}, {1, 0, 0}, {0, 11, 0}}},
        {"additive: each influence adds its share of its own move",
         {"Additive", {{"A", {0, 1}, {0.25, 1.0}}, {"B", {0}, {0.5}}}, {}},
         {{2.5, 10, 0}, {11, 0, 0}, {0, 1, 0}}},
        {"a zero weight and an unlinked cluster change nothing",
         {"Normalize", {{"A", {0}, {0.0}}, {"B", {1}, {1.0}, false}, {"B", {2}, {1.0}}}, {}},
         {{0, 0, 0}, {1, 0, 0}, {0, 21, 0}}},
    };
    for (const LinkModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FBXModel> model = loadSkin(c.setup);
        // skinnedCorners reads nine floats, so a file that loaded with fewer than three points
        // stops the case here.
        ASSERT_EQ(model->controlPointCount, 3);
        std::vector<KFbxVector4> corners = skinnedCorners(*model, KTime(0));
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            expectPoint(corners[p], c.expected[p][0], c.expected[p][1], c.expected[p][2]);
        }
    }
}

// The frames sample the take from time zero, whatever its span, in thirtieths of the span.
TEST_F(ModelAnimation, TheBakeSamplesFromTimeZeroInThirtiethsOfTheTake) {
    // All three points follow A fully, so each is shifted by the curve's value. The take spans
    // half a second to one and a half, yet frame 0 expects x = 0, which holds only when sampling
    // starts at time zero and not at takeStart.
    modeltest::SkinSetup setup{"Normalize",
                               {{"A", {0, 1, 2}, {1.0, 1.0, 1.0}}},
                               {{"Slide", kTicksPerSecond / 2, kTicksPerSecond * 3 / 2, 30.0}}};
    writeFile("slide.fbx", modeltest::skinnedTriangleFbx(setup));
    // textureFile and animated are set before load; the frame count checked below depends on
    // animated being set when load runs.
    FBXModel model;
    model.textureFile = "NoTexture.tga";
    model.animated = true;
    model.load("slide.fbx");
    // Thirty steps of a thirtieth, both ends included, give 31 frames.
    ASSERT_EQ(model.frameCount, 31);
    EXPECT_EQ(model.takeStart.Get(), kTicksPerSecond / 2);
    EXPECT_EQ(model.takeStop.Get(), kTicksPerSecond * 3 / 2);
    EXPECT_EQ(model.takeIndex, 0);
    for (int f = 0; f < 31; ++f) {
        SCOPED_TRACE(f);
        // One second of the curve is 30 units, so frame f stands f units along x.
        EXPECT_NEAR(model.frames[f][0], f, 1e-3);
        // Entry 3 is corner 1's x, bound at 1, and entry 7 is corner 2's y, which the slide along
        // x never changes.
        EXPECT_NEAR(model.frames[f][3], f + 1, 1e-3);
        EXPECT_NEAR(model.frames[f][7], 1, 1e-3);
    }
}

TEST_F(ModelAnimation, AnAnimatedModelWithoutASkinnedTakeRepeatsItsBindPose) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"no skin", ""},
        {"no take", modeltest::skinnedTriangleFbx({"Normalize", {{"A", {0}, {1.0}}}, {}})},
        {"no cluster",
         modeltest::skinnedTriangleFbx({"Normalize", {}, {{"Slide", 0, kTicksPerSecond, 1.0}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case without a skin uses the demo Flag.fbx as it stands; the others write their own
        // text to unskinned.fbx.
        const std::string file = c.text.empty() ? "Flag.fbx" : "unskinned.fbx";
        if (!c.text.empty()) {
            writeFile(file, c.text);
        }
        // Created before load, so it counts the messages that load logs.
        LogWatch log;
        FBXModel model;
        model.textureFile = "NoTexture.tga";
        model.animated = true;
        model.load(file.c_str());
        EXPECT_EQ(log.count("Model '" + file + "' has no skinned take; every frame shows its bind pose"), 1);
        ASSERT_EQ(model.frameCount, 31);
        ASSERT_GT(model.polygonVertexCount, 0);
        for (int f = 0; f < 31; ++f) {
            // Every baked frame must equal the unskinned flat vertices exactly, three floats per
            // polygon vertex.
            ASSERT_TRUE(std::equal(model.flatVertices, model.flatVertices + 3 * model.polygonVertexCount,
                                   model.frames[f]));
        }
        // From the last frame, one step goes back to frame 0, as for a model with a real take.
        model.frame = 30;
        model.advanceAnimation(0.05f);
        EXPECT_EQ(model.frame, 0);
    }
}

// The reference's vertices as the skinning's vectors.
std::vector<KFbxVector4> vectorsOf(const std::vector<std::array<double, 3>>& positions) {
    std::vector<KFbxVector4> vectors;
    for (const std::array<double, 3>& p : positions) {
        vectors.emplace_back(p[0], p[1], p[2]);
    }
    return vectors;
}

double distance(const KFbxVector4& a, const KFbxVector4& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Diagonal of the points' axis-aligned bounding box; the ±1e300 starting bounds are replaced by
// the first point.
double size(const std::vector<KFbxVector4>& points) {
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (const KFbxVector4& p : points) {
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    return distance(KFbxVector4(low[0], low[1], low[2]), KFbxVector4(high[0], high[1], high[2]));
}

// A fixture file, the take to select in it, the time in ticks and the OBJ file with the expected
// world positions at that time.
struct SkinReference {
    const char* fbx;
    const char* take;
    long long ticks;
    const char* obj;
};

// The skinned vertices sit in the mesh's space at that time; its global transform takes them to the
// world, where the references are.
TEST_F(ModelAnimation, SkinningMatchesTheExportersReferences) {
    if (!haveFbxFixtures()) {
        GTEST_SKIP() << "no FBX fixtures";
    }
    // Ticks per frame at 30 and at 24 frames a second; 5 * at30 is frame 5 of a
    // 30-frame-per-second take.
    const long long at30 = kTicksPerSecond / 30;
    const long long at24 = kTicksPerSecond / 24;
    const SkinReference references[] = {
        {"max_transformed_skin_6100_ascii.fbx", "Take 001", 5 * at30, "max_transformed_skin_5.obj"},
        {"max_transformed_skin_6100_ascii.fbx", "Take 001", 15 * at30, "max_transformed_skin_15.obj"},
        {"max_transformed_skin_7500_binary.fbx", "Take 001", 5 * at30, "max_transformed_skin_5.obj"},
        {"max_transformed_skin_7500_binary.fbx", "Take 001", 15 * at30, "max_transformed_skin_15.obj"},
        {"maya_game_sausage_6100_ascii_wiggle.fbx", "wiggle", 10 * at24, "maya_game_sausage_wiggle_10.obj"},
        {"maya_game_sausage_6100_ascii_wiggle.fbx", "wiggle", 18 * at24, "maya_game_sausage_wiggle_18.obj"},
        {"blender_279_sausage_7400_binary.fbx", "Skeleton|Wiggle", 20 * at24,
         "blender_279_sausage_wiggle_20.obj"},
        {"maya_game_sausage_7500_ascii_deform.fbx", "deform", 2 * kTicksPerSecond,
         "maya_game_sausage_deform_8.obj"},
    };
    for (const SkinReference& r : references) {
        SCOPED_TRACE(std::string(r.fbx) + " against " + r.obj);
        std::unique_ptr<FBXModel> model = loadFile(modeltest::fixturePath(r.fbx));
        ASSERT_GT(model->polygonVertexCount, 0);
        // The named take must exist and become current before skinning and the global transform
        // are asked for at that time.
        ASSERT_TRUE(model->scene->SetCurrentTake(r.take));
        const KTime time(r.ticks);
        std::unique_ptr<float[]> flat(model->computeSkinnedVertices(time));
        const KFbxXMatrix meshGlobal = model->meshNode->GetGlobalFromCurrentTake(time);
        std::vector<KFbxVector4> world;
        for (int i = 0; i < model->polygonVertexCount; ++i) {
            world.push_back(meshGlobal.MultT(KFbxVector4(flat[3 * i], flat[3 * i + 1], flat[3 * i + 2])));
        }
        const ObjFile reference = readObj(modeltest::fixturePath(r.obj));
        const std::vector<KFbxVector4> points = vectorsOf(reference.positions);
        // The OBJ file's own tolerance when it gives one, otherwise a thousandth of the
        // reference's size; a diagonal of 200 gives 0.2.
        const double tolerance = reference.tolerance > 0 ? reference.tolerance : 0.001 * size(points);
        // When the reference's vertex order does not follow the control points, each reference
        // vertex only needs some skinned vertex within tolerance; skinned vertices without a close
        // reference vertex are not checked.
        if (reference.badOrder) {
            for (size_t e = 0; e < points.size(); ++e) {
                double nearest = 1e300;
                for (const KFbxVector4& p : world) {
                    nearest = std::min(nearest, distance(p, points[e]));
                }
                ASSERT_LE(nearest, tolerance) << "reference vertex " << e;
            }
        } else {
            // Otherwise reference vertex c is control point c; i walks the polygon vertices in the
            // order the flat array holds them, and polygonVertices maps each to its control point.
            ASSERT_EQ(static_cast<int>(points.size()), model->controlPointCount);
            int i = 0;
            for (int p = 0; p < model->polygonCount; ++p) {
                for (int v = 0; v < model->polygonSizes[p]; ++v, ++i) {
                    const int c = model->polygonVertices[p][v];
                    ASSERT_LE(distance(world[static_cast<size_t>(i)], points[static_cast<size_t>(c)]),
                              tolerance)
                        << "control point " << c;
                }
            }
        }
    }
}

TEST_F(ModelAnimation, TheClockStepsOneFrameAtMostPerCallAndWraps) {
    struct Case {
        int frame;
        float animTime;
        float dt;
        int expectedFrame;
        float expectedTime;
    };
    // advanceAnimation adds dt to animTime; once that passes the frame's time, the frame steps by
    // one and animTime restarts at 0, dropping any excess, and past frame 30 it wraps to 0.
    const Case cases[] = {
        {0, 0.0f, 0.05f, 1, 0.0f},   // a long frame steps once and drops the rest
        {4, 0.0f, 0.01f, 4, 0.01f},  // below the frame's time: only the clock runs
        {4, 0.01f, 0.003f, 5, 0.0f}, // over it: the next frame
        {30, 0.0f, 0.05f, 0, 0.0f},  // frame 30 wraps to frame 0
        {30, 0.02f, 0.0f, 0, 0.0f},  // whatever made the time run over
    };
    FBXModel* sheep = demoModel("Sheep");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.animTime << " +" << c.dt);
        sheep->frame = c.frame;
        sheep->animTime = c.animTime;
        sheep->advanceAnimation(c.dt);
        EXPECT_EQ(sheep->frame, c.expectedFrame);
        EXPECT_FLOAT_EQ(sheep->animTime, c.expectedTime);
    }
    FBXModel* flag = demoModel("Flag");
    // A model without animation stays at frame 0 with its clock at 0.
    flag->advanceAnimation(0.05f);
    EXPECT_EQ(flag->frame, 0);
    EXPECT_EQ(flag->animTime, 0.0f);
    // The demo models outlive this test, so the sheep goes back to its first frame for the tests
    // that follow.
    sheep->frame = 0;
    sheep->animTime = 0.0f;
}

// Linear blend of two baked frames per coordinate; with a = 2, b = 4 and weight 0.25 it gives 2.5.
// The drawing tests pass animTime itself as the weight.
std::vector<float> blended(const FBXModel& model, int from, int to, float weight) {
    std::vector<float> expected;
    for (int k = 0; k < 3 * model.polygonVertexCount; ++k) {
        const float a = model.frames[from][k];
        const float b = model.frames[to][k];
        expected.push_back(a + (b - a) * weight);
    }
    return expected;
}

void expectPositions(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k) {
        ASSERT_NEAR(actual[k], expected[k], tolerance) << "coordinate " << k;
    }
}

// The feedback positions pass through window coordinates, good to a few thousandths of the model.
float feedbackTolerance(const FBXModel& model) {
    float extent = 0.0f;
    for (int k = 0; k < 3 * model.polygonVertexCount; ++k) {
        extent = std::max(extent, std::abs(model.flatVertices[k]));
    }
    return extent * 2e-3f;
}

TEST_F(ModelAnimation, TheImmediateRoutineDrawsTheFrameBlendedTowardsTheNext) {
    FBXModel* sheep = demoModel("Sheep");
    sheep->setRenderMode(RENDER_IMMEDIATE);
    struct Case {
        int frame;
        float animTime;
        int next;
    };
    // Frame 30 blends towards frame 0, and a zero animTime draws frame 0 unchanged.
    for (const Case& c : {Case{4, 0.01f, 5}, Case{30, 0.012f, 0}, Case{0, 0.0f, 1}}) {
        SCOPED_TRACE(c.frame);
        sheep->frame = c.frame;
        sheep->animTime = c.animTime;
        expectPositions(capturePositions(*sheep, [&] { sheep->draw(); }),
                        blended(*sheep, c.frame, c.next, c.animTime), feedbackTolerance(*sheep));
    }
    sheep->frame = 0;
    sheep->animTime = 0.0f;
}

TEST_F(ModelAnimation, TheBufferRoutineWritesTheBlendIntoTheVertexBuffer) {
    FBXModel* wolf = demoModel("Wolf");
    wolf->setRenderMode(RENDER_VBO);
    // Without built buffers vbos[0] would name no buffer to read back.
    ASSERT_TRUE(wolf->vbosBuilt);
    wolf->frame = 30;
    wolf->animTime = 0.0125f;
    modeltest::drawPicture(*wolf);
    auto getBufferSubData =
        reinterpret_cast<PFNGLGETBUFFERSUBDATAARBPROC>(wglGetProcAddress("glGetBufferSubDataARB"));
    auto bindBuffer = reinterpret_cast<PFNGLBINDBUFFERARBPROC>(wglGetProcAddress("glBindBufferARB"));
    std::vector<float> content(3 * static_cast<size_t>(wolf->polygonVertexCount));
    bindBuffer(GL_ARRAY_BUFFER_ARB, wolf->vbos[0]);
    getBufferSubData(GL_ARRAY_BUFFER_ARB, 0, static_cast<GLsizeiptrARB>(content.size() * sizeof(float)),
                     content.data());
    // Unbinds so that later plain vertex-array drawing does not read from this buffer.
    bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    // A tolerance of 0 requires the buffer to hold exactly the floats that blended computes.
    expectPositions(content, blended(*wolf, 30, 0, 0.0125f), 0.0f);
    wolf->frame = 0;
    wolf->animTime = 0.0f;
}

TEST_F(ModelAnimation, TheIdlePoseIsFrameZeroAndLeavesTheClockAlone) {
    FBXModel* player = demoModel("Player");
    player->setRenderMode(RENDER_IMMEDIATE);
    player->frame = 17;
    player->animTime = 0.01f;
    // drawFirstFrame draws frame 0 unblended and must leave frame and animTime as they were, which
    // the next draw then uses.
    const std::vector<float> drawn = capturePositions(*player, [&] { player->drawFirstFrame(); });
    EXPECT_EQ(player->frame, 17);
    EXPECT_EQ(player->animTime, 0.01f);
    expectPositions(drawn, blended(*player, 0, 1, 0.0f), feedbackTolerance(*player));
    const std::vector<float> running = capturePositions(*player, [&] { player->draw(); });
    expectPositions(running, blended(*player, 17, 18, 0.01f), feedbackTolerance(*player));
    player->frame = 0;
    player->animTime = 0.0f;
}

} // namespace
