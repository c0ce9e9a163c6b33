// A long session of the real level in process: exact 1/60 s frames of Engine::gameCycle with scripted
// input (walking circles, the flock called every 5 s, a rocket every 2 s), for the game time given in
// seconds (ten minutes by default). Reports resident memory, CPU time per frame and the object count;
// ends non-zero when the game stops making progress. A crash ends the program by itself.
// Each frame is the fixture's runFrame, the game's display callback: the cycle, then the buffer swap.
// Usage: level_soak [SECONDS]
#include "LevelFixture.h"

#include "InputManager.h"
#include "Object3D.h"
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kFrameTime = 1.0f / kFramesPerSecond;
constexpr int kCallEvery = 5 * kFramesPerSecond;
constexpr int kRocketEvery = 2 * kFramesPerSecond;
constexpr unsigned kSeed = 20261213;
constexpr int kDefaultSeconds = 600;
// Wolves come once every this many seconds of game time.
constexpr int kWolfInterval = 30;
// Progress is checked over this many seconds of frames; a stalled clock ends the run there. The level's clock
// drops what a frame carries past the full second, so a second of game time can take one frame more than 60.
constexpr int kProgressWindow = 10;
constexpr int kMinTicksPerWindow = kProgressWindow - 1;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
    double residentMb;
    int objects;
    float gameTime;
};

Sample sample() {
    return Sample{residentMegabytes(), static_cast<int>(listNodes().size()), level().scene->gameTime};
}

void printSample(const char* when, const Sample& s) {
    std::printf("%s: game time %.0f s, resident %.1f MB, %d objects in the list\n", when, s.gameTime,
                s.residentMb, s.objects);
}

// Held keys walk a circle; the clicks are one-shot, the engine clears them when it acts.
void scriptInput(InputManager* input, int frame) {
    input->keyW = true;
    input->keyQ = true;
    if (frame % kCallEvery == 0) {
        input->rightClick = true;
    }
    if (frame % kRocketEvery == 0) {
        input->leftClick = true;
    }
}

struct CpuWindow {
    double seconds = 0;
    int frames = 0;

    void add(double spent) {
        seconds += spent;
        ++frames;
    }
    double averageMs() const { return frames > 0 ? seconds * 1e3 / frames : 0.0; }
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "soak: %s\n", message.c_str());
    return false;
}

// The game clock ticks once a second and a wolf arrives every 30 s of it.
bool checkProgress(float ticksBefore, const Scene* scene) {
    if (scene->gameTime - ticksBefore < kMinTicksPerWindow) {
        return fail("the game time stalled at " + std::to_string(scene->gameTime) + " s");
    }
    const int expectedWolves = static_cast<int>(scene->gameTime) / kWolfInterval;
    if (scene->wolfCount != expectedWolves) {
        return fail(std::to_string(scene->wolfCount) + " wolves after " + std::to_string(scene->gameTime) +
                    " s, expected " + std::to_string(expectedWolves));
    }
    return true;
}

int parseSeconds(int argc, char** argv) {
    if (argc < 2) {
        return kDefaultSeconds;
    }
    const int seconds = std::atoi(argv[1]);
    return seconds >= kProgressWindow ? seconds : 0;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = parseSeconds(argc, argv);
    if (seconds == 0) {
        std::fprintf(stderr, "usage: level_soak [SECONDS], at least %d\n", kProgressWindow);
        return 2;
    }
    // The first and the last minute of game time, or tenth of a shorter run.
    const float measured = std::min(60.0f, seconds / 10.0f);
    const float earlyMark = seconds / 10.0f;

    LevelFixture& game = level();
    InputManager* input = game.input;
    Scene* scene = game.scene;
    std::srand(kSeed);

    CpuWindow first;
    CpuWindow last;
    Sample early{};
    bool earlyTaken = false;
    float ticksAtWindow = scene->gameTime;
    double walked = 0;
    // The level's clock is the game time: the run ends when it has counted the seconds asked for.
    for (int frame = 0; scene->gameTime < static_cast<float>(seconds); ++frame) {
        scriptInput(input, frame);
        const Vector3D before = scene->player->position;
        const float gameTime = scene->gameTime;
        const double start = processCpuSeconds();
        runFrame(kFrameTime);
        const double spent = processCpuSeconds() - start;
        const Vector3D step = scene->player->position - before;
        walked += std::hypot(step.x, step.z);
        if (gameTime < measured) {
            first.add(spent);
        }
        if (gameTime >= static_cast<float>(seconds) - measured) {
            last.add(spent);
        }
        if (!earlyTaken && scene->gameTime >= earlyMark) {
            early = sample();
            earlyTaken = true;
        }
        if ((frame + 1) % (kProgressWindow * kFramesPerSecond) == 0) {
            if (!checkProgress(ticksAtWindow, scene)) {
                return 1;
            }
            ticksAtWindow = scene->gameTime;
        }
    }
    const Sample end = sample();

    printSample("at 10%", early);
    printSample("at the end", end);
    std::printf("CPU per frame: %.3f ms over the first %d frames, %.3f ms over the last %d\n",
                first.averageMs(), first.frames, last.averageMs(), last.frames);
    std::printf("wolves %d, rockets fired %d, sheep left %d, the player walked %.0f units\n",
                scene->wolfCount, scene->rocketCount, scene->sheepCount, walked);
    const int added = end.objects - early.objects;
    const double grownKb = (end.residentMb - early.residentMb) * 1024.0;
    std::printf("resident growth after 10%%: %.0f KB with %d more objects in the list (%.0f bytes each)\n",
                grownKb, added, added > 0 ? grownKb * 1024.0 / added : 0.0);
    // The sanitizers' leak check ends the process without flushing.
    std::fflush(stdout);
    return 0;
}
