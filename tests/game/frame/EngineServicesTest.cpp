// The engine's services that need no level and no GL context.
#include "Engine.h"
#include "Settings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct ExtensionCase {
    const char* extensions;
    const char* name;
    bool listed;
};

// The list is taken as a raw string, and a null list lists nothing. A name counts only when a
// blank or the list's start is before it and a blank or its end after it; a rejected near-match
// such as "_rgb32" does not stop the search from finding the exact name later. A name with a blank
// never matches, even when that very text is in the list, and neither does the empty name.
TEST(EngineExtensionTest, NameCountsOnlyAsAWholeBlankSeparatedWord) {
    const char* vbo = "GL_ARB_vertex_buffer_object";
    const ExtensionCase cases[] = {
        {"GL_ARB_vertex_buffer_object GL_EXT_a GL_EXT_b", vbo, true},
        {"GL_EXT_a GL_EXT_b GL_ARB_vertex_buffer_object", vbo, true},
        {"GL_EXT_a GL_ARB_vertex_buffer_object GL_EXT_b", vbo, true},
        {"GL_ARB_vertex_buffer_object", vbo, true},
        {"GL_ARB_vertex_buffer_object_rgb32 GL_EXT_a", vbo, false},
        {"GL_EXT_a GL_ARB_vertex_buffer_objects", vbo, false},
        {"XGL_ARB_vertex_buffer_object GL_EXT_a", vbo, false},
        {"GL_ARB_vertex_buffer_object_rgb32 GL_ARB_vertex_buffer_object", vbo, true},
        {"GL_XGL_ARB_vertex_buffer_objectGL_ARB_vertex_buffer_object", vbo, false},
        {"", vbo, false},
        {"GL_EXT_a GL_EXT_b", "GL_EXT_a GL_EXT_b", false},
        {"GL_EXT_a GL_EXT_b", "", false},
        {nullptr, vbo, false},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.extensions == nullptr ? "(no string)" : c.extensions);
        EXPECT_EQ(c.listed, Engine::listsExtension(c.extensions, c.name)) << c.name;
    }
}

// Until main hands it a renderer the engine has no level, so the end-of-game message has nowhere to go
// and is dropped.
TEST(EngineTest, StartsWithFactorsOfOneAndTheClipPlanesAndNoVertexBuffersWithoutAContext) {
    Engine* engine = Engine::getInstance();
    EXPECT_EQ(1, engine->mouseSensPitch);
    EXPECT_EQ(1, engine->mouseSensYaw);
    EXPECT_EQ(1, engine->gameSpeed);
    EXPECT_EQ(nullptr, engine->renderer);
    EXPECT_EQ(nullptr, engine->physics);
    EXPECT_EQ(nullptr, engine->settings);
    EXPECT_FALSE(engine->vboSupported) << "without a GL context there is no extension string";
    // The clip planes are static members, the same for every engine.
    EXPECT_EQ(1, Engine::zNear);
    EXPECT_EQ(10000, Engine::zFar);
    // With no renderer there is no HUD, and the two gameOver calls below must return without
    // touching one.
    EXPECT_EQ(nullptr, engine->levelHud());
    engine->gameOver(true);
    engine->gameOver(false);
}

TEST(EngineTest, LoadSettingsReadsTheThreeFactorsInFileOrder) {
    TempWorkingFolder scratch;
    writeFile("settings.ini",
              "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=3\nI_MOUSE_SENSYAW=-2\nGAME_SPEED=4\n");
    Engine* engine = Engine::getInstance();
    // Without a reader loadSettings leaves the factors as they are; setting 1 first makes that
    // visible.
    engine->setSettings(nullptr);
    engine->mouseSensPitch = 1;
    engine->loadSettings();
    EXPECT_EQ(1, engine->mouseSensPitch) << "no reader, nothing read";

    Settings settings(0);
    // Confirms the file was read at all before the factors are trusted.
    ASSERT_EQ("1024x768:32", settings.getValue("G_GAMEMODESTRING"));
    engine->setSettings(&settings);
    engine->loadSettings();
    EXPECT_EQ(3, engine->mouseSensPitch);
    EXPECT_EQ(-2, engine->mouseSensYaw);
    EXPECT_EQ(4, engine->gameSpeed);
    // The engine keeps the pointer, and `settings` dies with this test.
    engine->setSettings(nullptr);
}

TEST(EngineTest, KeysListedBeforeTheGameModeStringReadAsMissing) {
    TempWorkingFolder scratch;
    writeFile("settings.ini",
              "I_MOUSE_SENSPITCH=3\nI_MOUSE_SENSYAW=2\nGAME_SPEED=4\nG_GAMEMODESTRING=800x600\n");
    Settings settings(0);
    ASSERT_EQ("800x600", settings.getValue("G_GAMEMODESTRING"));
    Engine* engine = Engine::getInstance();
    engine->setSettings(&settings);
    engine->loadSettings();
    // Each factor the reader reports missing becomes 0.
    EXPECT_EQ(0, engine->mouseSensPitch);
    EXPECT_EQ(0, engine->mouseSensYaw);
    EXPECT_EQ(0, engine->gameSpeed);
    engine->setSettings(nullptr);
}

TEST(LogPositionTest, WritesOneVectorLineInTheStreamsDefaultFloatForm) {
    TempWorkingFolder scratch;
    // Each call appends one line to log.txt in the working directory. Six significant digits:
    // 1234567 prints as 1.23457e+06, 1e-7 as 1e-07, and the sign of -0 is kept.
    Vector3D(0.0f, 5.0f, 0.0f).logPosition();
    Vector3D(-110.25f, 0.1f, 1234567.0f).logPosition();
    Vector3D(1e-7f, -0.0f, 2.5e12f).logPosition();
    EXPECT_EQ("vector/0/5/0\n"
              "vector/-110.25/0.1/1.23457e+06\n"
              "vector/1e-07/-0/2.5e+12\n",
              readFile("log.txt"));
}

} // namespace
