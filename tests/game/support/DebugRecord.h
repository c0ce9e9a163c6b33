#pragma once

#include "NxDebugRenderable.h"

#include <vector>

// A physics debug record that holds the points, lines and triangles a test gives it.
class DebugRecord : public NxDebugRenderable {
public:
    std::vector<NxDebugPoint> points;
    std::vector<NxDebugLine> lines;
    std::vector<NxDebugTriangle> triangles;

    NxU32 getNbPoints() const override { return static_cast<NxU32>(points.size()); }
    const NxDebugPoint* getPoints() const override { return points.data(); }
    NxU32 getNbLines() const override { return static_cast<NxU32>(lines.size()); }
    const NxDebugLine* getLines() const override { return lines.data(); }
    NxU32 getNbTriangles() const override { return static_cast<NxU32>(triangles.size()); }
    const NxDebugTriangle* getTriangles() const override { return triangles.data(); }
};
