#pragma once
// What the model tests share: a GLUT window, a run folder holding copies of the demo assets, the
// demo models loaded once, pictures read back from a fixed view, and the log.

#include "FBXModel.h"

#include <functional>
#include <string>
#include <vector>

namespace modeltest {

// Opens the window and moves into a run folder holding copies of the demo assets; the first call of
// every test does this.
void prepare();

struct DemoAsset {
    const char* name;
    const char* fbxFile;
    const char* tgaFile;
    float scale;
    bool animated;
    std::function<FBXModel*()> create;
};
// The ten models in the level's order, each made through its asset class.
const std::vector<DemoAsset>& demoAssets();
// The model of the asset of that name, loaded on first use and kept for the whole run.
FBXModel* demoModel(const std::string& name);

// Read-back RGB pixels of the back buffer.
struct Picture {
    std::vector<unsigned char> rgb;
    bool operator==(const Picture& other) const { return rgb == other.rgb; }
    bool operator!=(const Picture& other) const { return rgb != other.rgb; }
    int litPixels() const;
};
constexpr int kPictureSize = 96;

// Clears, places a fixed orthographic view around the model's bounds (lit, depth-tested), runs the
// drawing and reads the picture back.
Picture drawPicture(FBXModel& model, const std::function<void()>& drawing);
Picture drawPicture(FBXModel& model);

// The vertex positions a drawing hands to OpenGL, in model space at scale 1, captured in feedback mode.
std::vector<float> capturePositions(FBXModel& model, const std::function<void()>& drawing);

// The log lines written since the watch was made.
class LogWatch {
public:
    LogWatch();
    std::string added() const;
    int count(const std::string& line) const;

private:
    size_t start;
};

// A file of the exporters' fixture folder.
std::string fixturePath(const std::string& name);

} // namespace modeltest
