// The scene's debug record, built on first read after each step so that a game that asks for it
// every step pays only when it draws it.
#pragma once

#include "NxDebugRenderable.h"

#include <functional>
#include <vector>

namespace nxbt {

class ActorImpl;

// Colours of the debug lines.
constexpr NxU32 kStaticShapeColour = 0x808080;
constexpr NxU32 kMovingShapeColour = 0xFFFFFF;
constexpr NxU32 kAxisColours[3] = {0xFF0000, 0x00FF00, 0x0000FF};

struct DebugSettings {
    bool shapes;
    bool axes;
    NxReal axisLength;
};

// Appends the lines of one actor: its shape's outline and its axes as the settings ask.
void appendActorLines(const ActorImpl& actor, const DebugSettings& settings, std::vector<NxDebugLine>& lines);

class DebugRenderableImpl : public NxDebugRenderable {
public:
    // The builder fills the line list from the scene's current state.
    explicit DebugRenderableImpl(std::function<void(std::vector<NxDebugLine>&)> build)
        : builder(std::move(build)) {}
    void invalidate() { stale = true; }

    NxU32 getNbPoints() const override { return 0; }
    const NxDebugPoint* getPoints() const override { return nullptr; }
    NxU32 getNbLines() const override;
    const NxDebugLine* getLines() const override;
    NxU32 getNbTriangles() const override { return 0; }
    const NxDebugTriangle* getTriangles() const override { return nullptr; }

private:
    void refresh() const;

    std::function<void(std::vector<NxDebugLine>&)> builder;
    mutable bool stale = true;
    mutable std::vector<NxDebugLine> lines;
};

} // namespace nxbt
