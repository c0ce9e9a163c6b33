// The herder executable itself, in a prepared run directory on the test's X display (a headless Xorg
// whose screen is 1024x768), driven with xdotool as a player would drive it.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Each run writes this as settings.ini; its game mode matches the 1024x768 screen of the test
// display.
const char* const defaultSettings =
    "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=8\nI_MOUSE_SENSYAW=3\nGAME_SPEED=1\n";

// ASSERT_EQ in a void helper returns only from the helper, so a failing xdotool command is
// reported with its arguments but the calling test carries on.
void xdotool(const std::string& arguments) {
    ASSERT_EQ(0, std::system(("xdotool " + arguments).c_str())) << arguments;
}

struct Position {
    float x, y, z;
};

// Collects x, y and z from each "vector/x/y/z" line in the log; a line counts only once its
// newline is written, and std::stof throws if a field is not a number.
std::vector<Position> loggedPositions(const std::string& log) {
    static const std::regex line("vector/([^/\n]+)/([^/\n]+)/([^/\n]+)\n");
    std::vector<Position> positions;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        positions.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])});
    }
    return positions;
}

// A run directory with the demo assets and a settings file, and the game started in it.
class HerderRun {
public:
    explicit HerderRun(const std::string& settings) : directory(folder.path()) {
        for (const auto& asset : fs::directory_iterator(HERDER_ASSET_DIR)) {
            fs::copy_file(asset.path(), directory / asset.path().filename());
        }
        std::ofstream(directory / "settings.ini") << settings;
        // The child goes into the run directory, sends its stderr to stderr.txt and replaces
        // itself with the game, exiting with 127 if any step fails; the parent returns at once
        // while the game starts.
        pid = fork();
        if (pid == 0) {
            if (chdir(directory.c_str()) != 0 || freopen("stderr.txt", "w", stderr) == nullptr) {
                _exit(127);
            }
            execl(HERDER_EXECUTABLE, "herder", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Kills and reaps a game still running so no process outlives the test; a pid already reaped
    // by waitForExit is left alone.
    ~HerderRun() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string log() const { return readFile(directory / "log.txt"); }
    std::string errors() const { return readFile(directory / "stderr.txt"); }

    // The exit status, or -1 when the game is still running after the given time.
    int waitForExit(milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                // A game ended by a signal reports 128 plus the signal number, so it never matches
                // a clean exit of 0 or the 1 that a refused game mode gives.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        return -1;
    }

    bool running() { return waitForExit(milliseconds(0)) == -1; }

    // Presses "m" until a marker's position shows in the log: the level is built and frames run.
    bool waitUntilPlaying() {
        // Up to 120 presses half a second apart give the game about a minute to load.
        for (int attempt = 0; attempt < 120 && running(); ++attempt) {
            xdotool("key m");
            std::this_thread::sleep_for(milliseconds(500));
            if (!loggedPositions(log()).empty()) {
                return true;
            }
        }
        return false;
    }

    // Presses "m" once more and returns the position it logs.
    Position markPosition() {
        // Counting the lines before the press means only a line the press adds is returned; after
        // about ten seconds without one, the test fails and the origin comes back so the caller
        // can go on.
        const size_t before = loggedPositions(log()).size();
        xdotool("key m");
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::vector<Position> positions = loggedPositions(log());
            if (positions.size() > before) {
                return positions.back();
            }
            std::this_thread::sleep_for(milliseconds(100));
        }
        ADD_FAILURE() << "no position logged";
        return {0, 0, 0};
    }

private:
    TempFolder folder;
    fs::path directory;
    pid_t pid = -1;
    bool exited = false;
};

class HerderEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under scripts/headless-x.sh"; }
};

TEST_F(HerderEndToEndTest, PlaysWalksSwitchesDisplaysAndEndsOnEscapeRelease) {
    HerderRun run(defaultSettings);
    ASSERT_TRUE(run.waitUntilPlaying()) << run.errors();
    EXPECT_EQ(0u, run.log().rfind("1024x768:32\n", 0)) << "the log begins with the game-mode string";
    // Lines already logged by waitUntilPlaying's presses, so the count below can check that the
    // two marks added exactly two.
    const size_t markers = loggedPositions(run.log()).size();

    // Stepping right for two seconds at 2.4 x 5 units a second, over open ground (the flock stands 20
    // units ahead).
    const Position start = run.markPosition();
    xdotool("keydown d");
    std::this_thread::sleep_for(milliseconds(2000));
    xdotool("keyup d");
    std::this_thread::sleep_for(milliseconds(300));
    const Position end = run.markPosition();
    EXPECT_EQ(markers + 2, loggedPositions(run.log()).size()) << "one line per press";
    // Distance in x and z only. At 2.4 × 5 = 12 units a second for two seconds the step is about
    // 24 units; the bounds allow for key timing.
    const float walked = std::hypot(end.x - start.x, end.z - start.z);
    EXPECT_GT(walked, 20.0f);
    EXPECT_LT(walked, 30.0f);

    // F6 is pressed three times in all, a full cycle of the three render modes, and the mouse
    // passes within 100 pixels of each edge, where the input manager wraps the pointer.
    xdotool("key F2 F3 F6 F7 F9");
    xdotool("mousemove 512 384 mousemove 560 400 mousemove 960 700 mousemove 40 60 mousemove 500 380");
    xdotool("key F3 F9 F6 F6");
    std::this_thread::sleep_for(milliseconds(1000));
    ASSERT_TRUE(run.running()) << run.errors();

    xdotool("keydown Escape");
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(run.running()) << "pressing Escape does nothing until it is released";
    xdotool("keyup Escape");
    EXPECT_EQ(0, run.waitForExit(milliseconds(10000)));
}

TEST_F(HerderEndToEndTest, ReleasingPEndsTheGame) {
    HerderRun run(defaultSettings);
    ASSERT_TRUE(run.waitUntilPlaying()) << run.errors();
    xdotool("key p");
    EXPECT_EQ(0, run.waitForExit(milliseconds(10000)));
}

TEST_F(HerderEndToEndTest, GameModeTheDisplayCannotProvideEndsWithAMessage) {
    // The log must hold only the mode string and the message, so the game stops before writing
    // anything else.
    HerderRun run("G_GAMEMODESTRING=4000x3000:32\nI_MOUSE_SENSPITCH=8\nI_MOUSE_SENSYAW=3\nGAME_SPEED=1\n");
    EXPECT_EQ(1, run.waitForExit(milliseconds(20000)));
    const std::string message = "game mode \"4000x3000:32\" is not possible on this display\n";
    EXPECT_NE(std::string::npos, run.errors().find(message)) << run.errors();
    EXPECT_EQ("4000x3000:32\n" + message, run.log());
}

} // namespace
