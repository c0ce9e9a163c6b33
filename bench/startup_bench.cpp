// Start-up of the herder executable with the demo assets: from exec to the first frame on the screen,
// seen as the first drawn pixel in the sky at the top of the root window (the screen is black before).
// Run it under scripts/headless-x.sh; each iteration starts the game in a fresh run directory and kills
// it once the frame is there.
#include "TempFolder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kSettings =
    "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=8\nI_MOUSE_SENSYAW=3\nGAME_SPEED=1\n";

pid_t startGame(const fs::path& directory) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0 || freopen("/dev/null", "w", stderr) == nullptr) {
            _exit(127);
        }
        execl(HERDER_EXECUTABLE, "herder", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The pixel near the top middle: the sky once a frame is shown.
bool frameShown(Display* display) {
    const Window root = DefaultRootWindow(display);
    XImage* image = XGetImage(display, root, 512, 10, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel != 0;
}

bool stillRunning(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

void BM_ExecToFirstFrame(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("no X display: run under scripts/headless-x.sh");
        return;
    }
    for (auto _ : state) {
        TempFolder folder;
        for (const auto& asset : fs::directory_iterator(HERDER_ASSET_DIR)) {
            fs::copy_file(asset.path(), folder.path() / asset.path().filename());
        }
        writeFile(folder.path() / "settings.ini", kSettings);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = startGame(folder.path());
        bool running = true;
        while (!frameShown(display) && (running = stillRunning(pid))) {
            usleep(1000);
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (!running) {
            state.SkipWithError("the game ended before its first frame");
            break;
        }
        // The next start must not see this game's last frame.
        for (int wait = 0; wait < 2000 && frameShown(display); ++wait) {
            usleep(1000);
        }
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
