// A level whose model files are missing or broken is not built: start-up ends with a message naming
// the file, on stderr and in the log, and exit status 1.
#include "LevelFixture.h"

#include "Engine.h"
#include "GlWindow.h"
#include "Physics.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game's start-up up to the level, in the run directory.
void startUp() {
    GlWindow::open();
    Engine::getInstance()->physics = new Physics();
    new Scene();
}

TEST(LevelStartupDeathTest, AModelThatCannotBeImportedEndsStartUp) {
    struct Case {
        const char* file;
        const char* content; // null: the file is missing
    };
    const Case cases[] = {
        {"Flag.fbx", nullptr},
        {"Rocket.fbx", "this is not an FBX file\n"},
        {"Level01Boden3.fbx", "; FBX 6.1.0 project file\nFBXHeaderExtension:  {\n"},
        {"AniWolfRun4.fbx", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path directory = prepareRunDirectory();
        if (c.content) {
            std::ofstream(directory / c.file, std::ios::trunc) << c.content;
        } else {
            std::filesystem::remove(directory / c.file);
        }
        const std::string message = std::string("model file \"") + c.file + "\" could not be imported";
        EXPECT_EXIT(startUp(), testing::ExitedWithCode(1), message);
        EXPECT_NE(fileText(directory / "log.txt").find(message), std::string::npos);
    }
}

} // namespace
