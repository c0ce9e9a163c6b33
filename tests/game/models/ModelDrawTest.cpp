// Drawing: the three render modes with and without display lists give the same picture, mode
// switches build and free the right GL objects, and the texture follows the filter keys.
#include "ModelTestSupport.h"

#include "Engine.h"
#include "GlBufferEntryPoints.h"
#include "InputManager.h"
#include "ModelAssets.h"

#include <GL/glext.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>

namespace {

using modeltest::demoAssets;
using modeltest::demoModel;
using modeltest::drawPicture;
using modeltest::LogWatch;
using modeltest::Picture;

// Puts the input manager's drawing switches back after a test that changes them.
class InputSwitches {
public:
    // Copies the four switches from the singleton when constructed and writes them back in the
    // destructor, so they are restored on every exit from the test's scope, including after a
    // failed expectation.
    InputSwitches()
        : input(InputManager::getInstance()), renderMode(input->renderMode),
          displayLists(input->displayLists), textureFilter(input->textureFilter),
          linearFilter(input->linearFilter) {}
    ~InputSwitches() {
        input->renderMode = renderMode;
        input->displayLists = displayLists;
        input->textureFilter = textureFilter;
        input->linearFilter = linearFilter;
    }
    // Public so a test changes the switches through the same pointer whose values the destructor
    // puts back.
    InputManager* input;

private:
    // Copies taken at construction; only the destructor reads them.
    int renderMode;
    bool displayLists;
    int textureFilter;
    int linearFilter;
};

// SetUpTestSuite runs before the suite's first test; prepare returns early after its first call,
// so every suite shares one window and one run folder.
class ModelDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { modeltest::prepare(); }
};

// Sets the global display-list switch, then the mode, then draws. The switch stays changed
// afterwards, which is why every caller holds an InputSwitches.
Picture pictureIn(FBXModel& model, int mode, bool displayLists) {
    InputManager::getInstance()->displayLists = displayLists;
    model.setRenderMode(mode);
    return drawPicture(model);
}

TEST_F(ModelDrawing, EveryModelLooksTheSameInEveryModeWithAndWithoutDisplayLists) {
    // The reference is the immediate mode without lists. Requiring more than 100 lit pixels out of
    // 96 × 96 keeps a blank reference from making every later equality pass trivially. Every
    // integer mode from RENDER_IMMEDIATE through RENDER_VBO is then compared byte for byte, both
    // with lists off and with lists on.
    InputSwitches switches;
    for (const modeltest::DemoAsset& asset : demoAssets()) {
        SCOPED_TRACE(asset.name);
        FBXModel* model = demoModel(asset.name);
        const Picture reference = pictureIn(*model, RENDER_IMMEDIATE, false);
        EXPECT_GT(reference.litPixels(), 100);
        for (int mode = RENDER_IMMEDIATE; mode <= RENDER_VBO; ++mode) {
            for (bool lists : {false, true}) {
                EXPECT_TRUE(pictureIn(*model, mode, lists) == reference)
                    << "mode " << mode << " lists " << lists;
            }
        }
    }
}

// Moves every flattened corner one place along, into the vertex buffer too, so that each triangle takes
// corners of its neighbour: the same points and bounds, so the same view, in a different picture.
void shiftCorners(FBXModel& model, bool forward) {
    // The count is polygonVertexCount corners of three floats each. Rotating forward makes begin +
    // 3 the new first element, so with corners c0, c1, c2 the array becomes c1, c2, c0. Rotating
    // backward moves the last corner to the front and undoes the forward shift.
    float* begin = model.flatVertices;
    float* end = begin + 3 * model.polygonVertexCount;
    std::rotate(begin, forward ? begin + 3 : end - 3, end);
    // Pushes the shifted array into the vertex buffer as well, so that buffer mode also sees the
    // change when it draws without a list.
    model.uploadVertices();
}

// F7 on: a static model replays the list its mode compiled, whatever its arrays and buffers hold since.
TEST_F(ModelDrawing, WithDisplayListsOnAStaticModelReplaysWhatItsModeCompiled) {
    // For each mode, the list is compiled from the unshifted corners before the shift. replayed
    // must still equal compiled, while turning lists off shows the shifted arrays.
    InputSwitches switches;
    FBXModel* flag = demoModel("Flag");
    for (int mode = RENDER_IMMEDIATE; mode <= RENDER_VBO; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const Picture compiled = pictureIn(*flag, mode, true);
        shiftCorners(*flag, true);
        const Picture replayed = drawPicture(*flag);
        switches.input->displayLists = false;
        const Picture fromArrays = drawPicture(*flag);
        // Shifts back before the next mode compiles its list, because Flag is the shared demo
        // model and later modes and tests expect its original corners.
        shiftCorners(*flag, false);
        EXPECT_TRUE(replayed == compiled);
        EXPECT_TRUE(fromArrays != compiled) << "the shifted corners show without the list";
    }
}

TEST_F(ModelDrawing, AnAnimatedModelGivenVertexArraysDrawsTheImmediateWay) {
    // Sheep is an animated demo asset. The expectations fix that asking it for vertex arrays
    // leaves it in the immediate mode with no display list.
    FBXModel* sheep = demoModel("Sheep");
    sheep->setRenderMode(RENDER_VERTEX_ARRAYS);
    EXPECT_EQ(sheep->renderMode, RENDER_IMMEDIATE);
    EXPECT_FALSE(sheep->useDisplayList);
}

// Looks up the entry point on every call through wglGetProcAddress; the test asserts vboSupported
// before using it.
GLboolean isBuffer(GLuint name) {
    auto isBufferARB = reinterpret_cast<PFNGLISBUFFERARBPROC>(wglGetProcAddress("glIsBufferARB"));
    return isBufferARB(name);
}

TEST_F(ModelDrawing, SwitchingModesFreesAndRebuildsBuffersAndLists) {
    // The names are recorded before any switch, so the test can later ask whether those exact
    // names still exist. glIsBuffer and glIsList answer false once a name has been deleted.
    ASSERT_TRUE(Engine::getInstance()->vboSupported);
    FBXModel* flag = demoModel("Flag");
    flag->setRenderMode(RENDER_VBO);
    ASSERT_TRUE(flag->vbosBuilt);
    ASSERT_TRUE(flag->listBuilt[RENDER_VBO]);
    const GLuint firstBuffers[3] = {flag->vbos[0], flag->vbos[1], flag->vbos[2]};
    const GLuint firstList = flag->displayList[RENDER_VBO];
    for (GLuint name : firstBuffers) {
        EXPECT_TRUE(isBuffer(name));
    }
    EXPECT_TRUE(glIsList(firstList));

    // Leaving buffer mode deletes the three buffers and the buffer-mode list, and compiles the
    // immediate list.
    flag->setRenderMode(RENDER_IMMEDIATE);
    EXPECT_FALSE(flag->vbosBuilt);
    EXPECT_FALSE(flag->listBuilt[RENDER_VBO]);
    EXPECT_TRUE(flag->listBuilt[RENDER_IMMEDIATE]);
    for (GLuint name : firstBuffers) {
        EXPECT_FALSE(isBuffer(name));
    }
    EXPECT_FALSE(glIsList(firstList));

    // Coming back builds new buffers and a new list and frees the immediate list; in these steps
    // only the current mode's list stays built.
    flag->setRenderMode(RENDER_VBO);
    EXPECT_TRUE(flag->vbosBuilt);
    EXPECT_TRUE(flag->listBuilt[RENDER_VBO]);
    EXPECT_FALSE(flag->listBuilt[RENDER_IMMEDIATE]);
    EXPECT_FALSE(flag->listBuilt[RENDER_VERTEX_ARRAYS]);
    for (int b = 0; b < 3; ++b) {
        EXPECT_TRUE(isBuffer(flag->vbos[b]));
    }
    EXPECT_TRUE(glIsList(flag->displayList[RENDER_VBO]));
}

TEST_F(ModelDrawing, AnUnknownModeBuildsNothingFreesNothingAndDrawsNothing) {
    // Mode 5 is stored as given. The buffers and the buffer-mode list built just before are kept,
    // no other list is built, and a draw lights no pixel.
    FBXModel* flag = demoModel("Flag");
    flag->setRenderMode(RENDER_VBO);
    flag->setRenderMode(5);
    EXPECT_EQ(flag->renderMode, 5);
    EXPECT_TRUE(flag->vbosBuilt);
    EXPECT_TRUE(flag->listBuilt[RENDER_VBO]);
    EXPECT_FALSE(flag->listBuilt[RENDER_IMMEDIATE] || flag->listBuilt[RENDER_VERTEX_ARRAYS]);
    EXPECT_EQ(drawPicture(*flag).litPixels(), 0);
    // Puts the shared Flag back into buffer mode for the tests that follow.
    flag->setRenderMode(RENDER_VBO);
}

// Loading without the extension lowers the mode the level will apply, and a model never builds
// buffers it cannot use.
TEST_F(ModelDrawing, WithoutVertexBufferSupportARequestedBufferModeBecomesVertexArrays) {
    // vboSupported is cleared only around the construction and restored before any expectation
    // runs. The constructor must lower the requested input mode from RENDER_VBO to
    // RENDER_VERTEX_ARRAYS and record that the model has no buffer support. The model is made with
    // new rather than through demoModel, so the shared Flag is left untouched.
    InputSwitches switches;
    Engine* engine = Engine::getInstance();
    const bool supported = engine->vboSupported;
    engine->vboSupported = false;
    switches.input->renderMode = RENDER_VBO;
    FBXModel* model = new GenericModel("Flag.fbx", "Flag.tga", 1.0f);
    engine->vboSupported = supported;
    EXPECT_EQ(switches.input->renderMode, RENDER_VERTEX_ARRAYS);
    EXPECT_FALSE(model->vboSupported);
    model->setRenderMode(RENDER_VBO);
    EXPECT_EQ(model->renderMode, RENDER_VERTEX_ARRAYS);
    EXPECT_FALSE(model->vbosBuilt);
    EXPECT_GT(drawPicture(*model).litPixels(), 100);
    delete model;
}

TEST_F(ModelDrawing, TheFilterKeysReachTheTextureAtTheNextDraw) {
    InputSwitches switches;
    FBXModel* flag = demoModel("Flag");
    flag->setRenderMode(RENDER_IMMEDIATE);
    // textureFilter selects the minification filter (0 nearest or linear, 1
    // nearest-mipmap-nearest, 2 linear-mipmap-linear), and linearFilter selects the magnification
    // filter. When textureFilter is 0, both filters follow linearFilter.
    struct Case {
        int textureFilter;
        int linearFilter;
        GLint minFilter;
        GLint magFilter;
    };
    // The cases run in order: the case {7, 1} relies on {2, 1} having just set
    // GL_LINEAR_MIPMAP_LINEAR.
    const Case cases[] = {
        {0, 0, GL_NEAREST, GL_NEAREST},
        {0, 1, GL_LINEAR, GL_LINEAR},
        {1, 0, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {1, 1, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR},
        {2, 0, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST},
        {2, 1, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        // An unknown minification choice keeps the one before.
        {7, 1, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
    };
    // Binds the model's texture first, because glGetTexParameteriv reads whichever texture is
    // bound.
    auto filters = [&](GLint& minFilter, GLint& magFilter) {
        glBindTexture(GL_TEXTURE_2D, flag->textureId);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textureFilter << "/" << c.linearFilter);
        GLint before[2];
        filters(before[0], before[1]);
        switches.input->textureFilter = c.textureFilter;
        switches.input->linearFilter = c.linearFilter;
        // Reading after the switches change but before any draw shows that the switches alone
        // change nothing. The values reach the model's fields and the texture only when the model
        // is drawn.
        GLint untouched[2];
        filters(untouched[0], untouched[1]);
        EXPECT_EQ(untouched[0], before[0]);
        EXPECT_EQ(untouched[1], before[1]);
        drawPicture(*flag);
        EXPECT_EQ(flag->textureFilter, c.textureFilter);
        EXPECT_EQ(flag->linearFilter, c.linearFilter);
        GLint after[2];
        filters(after[0], after[1]);
        EXPECT_EQ(after[0], c.minFilter);
        EXPECT_EQ(after[1], c.magFilter);
    }
}

TEST_F(ModelDrawing, TheTextureShowsAndNearestAndLinearFilteringDiffer) {
    InputSwitches switches;
    FBXModel* sphere = demoModel("CheckerSphere");
    sphere->setRenderMode(RENDER_IMMEDIATE);
    // The two pictures differ only in magnification, so the sphere's checker texture must be
    // visible to tell them apart.
    switches.input->textureFilter = 0;
    switches.input->linearFilter = 0;
    const Picture nearest = drawPicture(*sphere);
    switches.input->linearFilter = 1;
    const Picture linear = drawPicture(*sphere);
    EXPECT_TRUE(nearest != linear);
    sphere->textured = false;
    const Picture bare = drawPicture(*sphere);
    // textured is set back right after the bare picture is taken, because the sphere is shared by
    // the whole run.
    sphere->textured = true;
    EXPECT_TRUE(bare != linear);
}

// Without a texture the model is drawn in whatever colour its scene object applies: the material.
TEST_F(ModelDrawing, AModelWhoseTextureFailedDrawsInItsMaterialColour) {
    // The watch is made before the load, so count sees only the lines this load writes.
    LogWatch log;
    FBXModel* model = new GenericModel("Flag.fbx", "NoSuchTexture.tga", 1.0f);
    EXPECT_EQ(log.count("Unable to load the Texture 'NoSuchTexture.tga'"), 1);
    EXPECT_FALSE(model->textured);
    EXPECT_EQ(model->textureId, 0u);
    model->setRenderMode(RENDER_IMMEDIATE);
    // Turning lighting off and setting the colour to diffuse makes every covered pixel exactly the
    // material colour.
    const Picture picture = drawPicture(*model, [&] {
        glDisable(GL_LIGHTING);
        glColor4fv(model->diffuse);
        model->draw();
    });
    // Rounds the red channel to a byte; for example, 0.8 × 255 + 0.5 = 204.5, which truncates to
    // 204. A difference of 1 is allowed.
    const unsigned char expected = static_cast<unsigned char>(model->diffuse[0] * 255 + 0.5f);
    int coloured = 0;
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        // Only pixels whose red channel is non-zero are counted, and each of them must have green
        // and blue equal to red.
        if (picture.rgb[i] != 0) {
            ++coloured;
            ASSERT_NEAR(picture.rgb[i], expected, 1) << "pixel " << i / 3;
            ASSERT_EQ(picture.rgb[i + 1], picture.rgb[i]);
            ASSERT_EQ(picture.rgb[i + 2], picture.rgb[i]);
        }
    }
    EXPECT_GT(coloured, 100);
    delete model;
}

// A model's load fetches the seven entry points into their pointers; that the game exports them by
// name is read from the executable itself (model_unit_tests).
TEST_F(ModelDrawing, ALoadFetchesTheBufferEntryPoints) {
    // eachEntryPoint calls the visitor with each pointer by reference and its name, so the same
    // list of seven drives both the clearing and the check.
    auto eachEntryPoint = [](auto visit) {
        visit(__glewGenBuffersARB, "glGenBuffersARB");
        visit(__glewBindBufferARB, "glBindBufferARB");
        visit(__glewBufferDataARB, "glBufferDataARB");
        visit(__glewDeleteBuffersARB, "glDeleteBuffersARB");
        visit(__glewBufferSubDataARB, "glBufferSubDataARB");
        visit(__glewMapBufferARB, "glMapBufferARB");
        visit(__glewUnmapBufferARB, "glUnmapBufferARB");
    };
    ASSERT_TRUE(Engine::getInstance()->vboSupported);
    // The pointers are cleared before the load, so a non-null value afterwards shows that the load
    // itself wrote it. It must also equal what wglGetProcAddress returns for that name.
    eachEntryPoint([](auto& pointer, const char*) { pointer = nullptr; });
    std::unique_ptr<FBXModel> model(new GenericModel("Flag.fbx", "Flag.tga", 1.0f));
    eachEntryPoint([](auto& pointer, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_NE(pointer, nullptr);
        EXPECT_EQ(reinterpret_cast<void*>(pointer), reinterpret_cast<void*>(wglGetProcAddress(name)));
    });
}

} // namespace
