/*
 * Launches the game executable as a child process in a fresh temporary run directory seeded with
 * every file of the asset folder, drives it with xdotool and watches it through the log.txt and
 * stderr.txt it leaves there and through root-window screenshots taken with ImageMagick's import.
 * The constructor prepares the directory, then forks and execs. waitForExit polls waitpid without
 * blocking; once it reaps the child it sets `exited`, which running() and the destructor check so
 * they never touch that pid again, and it scans stderr for a sanitizer summary. waitUntilPlaying
 * and markPosition press "m" and watch the log for new "vector/" lines. The destructor kills and
 * reaps a child that was never reaped.
 */
#include "HerderRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A settings.ini body of KEY=value lines, each ending in a newline.
const char* const kDefaultSettings =
    "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=8\nI_MOUSE_SENSYAW=3\nGAME_SPEED=1\n";

namespace {

// What the sanitizer build preloads into the game, and only into the game; empty in other builds.
const char* const kGamePreload = HERDER_GAME_PRELOAD;

// How long waitUntilPlaying keeps pressing "m" before it gives up.
const milliseconds kStartUpLimit(60000);
// How long markPosition waits for its press to show in the log.
const milliseconds kMarkerLimit(10000);

// One xdotool run for the whole sequence keeps the hold and the pause as long as written.
void pressLikeAPlayer(const std::string& down, const std::string& up, const std::string& names) {
    // Names "a b" give "keydown a sleep 0.1 keyup a sleep 0.5 keydown b sleep 0.1 keyup b sleep
    // 0.5 ", so each name costs 0.6 s inside the single xdotool run.
    std::istringstream list(names);
    std::string command;
    for (std::string name; list >> name;) {
        command += down + " " + name + " sleep 0.1 " + up + " " + name + " sleep 0.5 ";
    }
    xdotool(command);
}

} // namespace

void xdotool(const std::string& arguments) {
    // std::system goes through the shell, so the arguments are parsed by it. ASSERT in a void
    // helper returns only from this function; the failure is still recorded, but the caller
    // carries on.
    ASSERT_EQ(0, std::system(("xdotool " + arguments).c_str())) << arguments;
}

void pressKeys(const std::string& keys) {
    pressLikeAPlayer("keydown", "keyup", keys);
}

void clickButtons(const std::string& buttons) {
    pressLikeAPlayer("mousedown", "mouseup", buttons);
}

std::vector<Position> loggedPositions(const std::string& log) {
    // Only a line already ended by its newline matches, so a half-written last line is not read
    // yet; the match is not anchored at a line start. std::stof throws on a field that does not
    // begin with a number.
    static const std::regex line("vector/([^/\n]+)/([^/\n]+)/([^/\n]+)\n");
    std::vector<Position> positions;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        positions.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])});
    }
    return positions;
}

// The box is clipped to the picture: (-5, -5, 2, 2) counts the four pixels of columns and rows 0
// and 1, and a box wholly outside or with x1 <= x0 counts none.
int Screenshot::count(int x0, int y0, int x1, int y1,
                      const std::function<bool(int r, int g, int b)>& test) const {
    int passed = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            // Three bytes a pixel, width pixels a row; the size_t cast keeps the index product out
            // of int arithmetic.
            const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
            if (test(p[0], p[1], p[2])) {
                ++passed;
            }
        }
    }
    return passed;
}

// copy_file with default options throws when the target exists, which the fresh folder rules out.
// The settings file is written after the assets and `prepare` runs last, so it sees and can change
// both.
HerderRun::HerderRun(const std::optional<std::string>& settings, const Preparation& prepare)
    : directory(folder.path()) {
    for (const auto& asset : fs::directory_iterator(HERDER_ASSET_DIR)) {
        fs::copy_file(asset.path(), directory / asset.path().filename());
    }
    if (settings) {
        writeFile(directory / "settings.ini", *settings);
    }
    if (prepare) {
        prepare(directory);
    }
    // A failed fork leaves pid at -1, which the destructor's pid > 0 check skips.
    pid = fork();
    if (pid == 0) {
        // chdir comes first so the relative stderr.txt, and the log the game writes, land in the
        // run directory. LD_PRELOAD is set only in the child, so the test process is not
        // preloaded.
        if (chdir(directory.c_str()) != 0 || freopen("stderr.txt", "w", stderr) == nullptr ||
            (kGamePreload[0] != '\0' && setenv("LD_PRELOAD", kGamePreload, 1) != 0)) {
            // _exit, not exit, so the child runs none of the test process's atexit handlers and
            // flushes none of its copied stdio buffers; 127 is then the status waitForExit
            // reports.
            _exit(127);
        }
        // argv[0] is "herder" and there are no arguments; the environment is inherited.
        execl(HERDER_EXECUTABLE, "herder", static_cast<char*>(nullptr));
        _exit(127);
    }
}

// A game that never ended is a failure already reported; it must not outlive the test.
HerderRun::~HerderRun() {
    // Checking `exited` keeps the destructor from signalling a pid already reaped and possibly
    // reused.
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string HerderRun::log() const {
    return readFile(directory / "log.txt");
}

std::string HerderRun::errors() const {
    return readFile(directory / "stderr.txt");
}

// The do-while polls at least once, so a zero limit still reaps a child that has ended. The child
// is reaped only once: a later call finds nothing and returns -1 when the limit runs out. A game
// ended by SIGSEGV (11) gives 128 + 11 = 139.
int HerderRun::waitForExit(milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            expectNoSanitizerReport();
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

// A report fails the test whatever the exit status: the sanitizers end the game with status 1, which is
// also what a refused start-up returns.
void HerderRun::expectNoSanitizerReport() const {
    // Matches summary lines such as "SUMMARY: AddressSanitizer" or "SUMMARY: LeakSanitizer".
    static const std::regex report("SUMMARY: \\w+Sanitizer");
    const std::string text = errors();
    EXPECT_FALSE(std::regex_search(text, report)) << text;
}

bool HerderRun::running() {
    // After the exit was seen this short-circuits without calling waitpid; otherwise one
    // non-blocking poll, which reaps a finished child and checks its stderr.
    return !exited && waitForExit(milliseconds(0)) == -1;
}

// Each pass spends 0.6 s in the press. Presses before the level is ready log nothing, so the first
// logged position shows that frames run. A game that exits ends the loop with false; the time is
// checked only between presses, so the wait can run a press past the limit.
bool HerderRun::waitUntilPlaying() {
    const auto end = std::chrono::steady_clock::now() + kStartUpLimit;
    while (running() && std::chrono::steady_clock::now() < end) {
        pressKeys("m");
        if (!loggedPositions(log()).empty()) {
            return true;
        }
    }
    return false;
}

Position HerderRun::markPosition() {
    // Counting before the press keeps a position logged by an earlier press from being taken for
    // this one.
    const size_t before = loggedPositions(log()).size();
    pressKeys("m");
    const auto end = std::chrono::steady_clock::now() + kMarkerLimit;
    do {
        const std::vector<Position> positions = loggedPositions(log());
        if (positions.size() > before) {
            return positions.back();
        }
        std::this_thread::sleep_for(milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    // A non-fatal failure: the test goes on with the origin.
    ADD_FAILURE() << "no position logged";
    return {0, 0, 0};
}

int HerderRun::quitWithEscape() {
    pressKeys("Escape");
    // Escape is pressed and released inside pressKeys before the 20-second wait starts.
    return waitForExit(milliseconds(20000));
}

Screenshot HerderRun::screenshot(const std::string& name) const {
    const fs::path ppm = directory / "screenshot.ppm";
    // import with ppm: and depth 8 writes a binary P6 file with a maximum of 255, which the checks
    // below expect.
    std::string command = "import -window root -depth 8 ppm:" + ppm.string();
    if (!name.empty()) {
        // && runs convert only when import succeeded.
        command += " && convert " + ppm.string() + " " + (directory / (name + ".png")).string();
    }
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    Screenshot shot;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> shot.width >> shot.height >> maximum;
    // Skips the single whitespace byte after the maximum; the pixel bytes start right after it.
    in.get();
    EXPECT_EQ("P6", magic);
    EXPECT_EQ(255, maximum);
    // A header that failed to parse leaves width or height at 0 or below; clamping gives an empty
    // buffer instead of a huge one.
    shot.rgb.resize(3 * static_cast<size_t>(std::max(0, shot.width)) * std::max(0, shot.height));
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    // good() turns false when fewer bytes than width x height x 3 could be read.
    EXPECT_TRUE(in.good()) << "a whole picture in " << ppm;
    return shot;
}
