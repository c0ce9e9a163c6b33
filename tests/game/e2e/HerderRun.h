// The herder executable itself, in a prepared run directory on the test's X display (a headless Xorg
// whose screen is 1024x768), driven with xdotool as a player would drive it and watched through its
// log, its error output and screenshots of the root window.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "TempFolder.h"

extern const char* const kDefaultSettings;

// Runs xdotool with the arguments (a GoogleTest failure when it fails).
void xdotool(const std::string& arguments);

// The keys (xdotool's names, blank-separated) or mouse buttons (1 left, 3 right) one after another, each
// pressed as a player presses it: held for a tenth of a second, then half a second before the next press.
// The game acts on the state it polls once a frame, so a press and release that both fall between two
// frames would go unseen. The pause matters as much: GLUT, told to ignore key repeat, reads a release
// after which the same key is already down again as the repeat of a held key and drops it together with
// the next press, so a second press that comes before the game has read the first one's release is lost.
// Half a second is several frames even of the sanitizer build on two cores.
void pressKeys(const std::string& keys);
void clickButtons(const std::string& buttons);

struct Position {
    float x, y, z;
};

// The positions of the log's "vector/x/y/z" lines, in order.
std::vector<Position> loggedPositions(const std::string& log);

// A screenshot of the root window, 8-bit RGB, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // How many pixels of the box (x0 <= x < x1, y0 <= y < y1, from the top left) pass the test.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(int r, int g, int b)>& test) const;
};

// A run directory with the demo assets and a settings file (none when not given), changed by `prepare`
// before the game starts in it.
class HerderRun {
public:
    using Preparation = std::function<void(const std::filesystem::path& directory)>;

    explicit HerderRun(const std::optional<std::string>& settings, const Preparation& prepare = {});
    ~HerderRun();
    HerderRun(const HerderRun&) = delete;
    HerderRun& operator=(const HerderRun&) = delete;

    std::string log() const;
    std::string errors() const;
    const std::filesystem::path& path() const { return directory; }

    // The exit status (128 + the signal for a signal), or -1 when the game still runs after the time.
    int waitForExit(std::chrono::milliseconds limit);
    bool running();

    // Presses "m" until a marker's position shows in the log: the level is built and frames run.
    bool waitUntilPlaying();
    // Presses "m" once more and returns the position it logs (a GoogleTest failure when none comes).
    Position markPosition();
    // Releasing Escape ends the game; its exit status, -1 when it does not end.
    int quitWithEscape();

    // The root window now, also kept as `name`.png in the run directory when a name is given.
    Screenshot screenshot(const std::string& name = "") const;

private:
    void expectNoSanitizerReport() const;

    TempFolder folder;
    std::filesystem::path directory;
    pid_t pid = -1;
    bool exited = false;
};
