// The scene's debug-visualisation record: coloured points, lines and triangles in world space.
#pragma once

#include "NxFoundation.h"

// Colours are 0x00RRGGBB.
struct NxDebugPoint {
    NxVec3 p;
    NxU32 color;
};

struct NxDebugLine {
    NxVec3 p0;
    NxVec3 p1;
    NxU32 color;
};

struct NxDebugTriangle {
    NxVec3 p0;
    NxVec3 p1;
    NxVec3 p2;
    NxU32 color;
};

static_assert(sizeof(NxDebugPoint) == 16, "the debug point is 16 bytes");
static_assert(sizeof(NxDebugLine) == 28, "the debug line is 28 bytes");
static_assert(sizeof(NxDebugTriangle) == 40, "the debug triangle is 40 bytes");

// Owned by its scene, refilled by every step; the arrays stay valid until the next step.
class NxDebugRenderable {
public:
    virtual NxU32 getNbPoints() const = 0;
    virtual const NxDebugPoint* getPoints() const = 0;
    virtual NxU32 getNbLines() const = 0;
    virtual const NxDebugLine* getLines() const = 0;
    virtual NxU32 getNbTriangles() const = 0;
    virtual const NxDebugTriangle* getTriangles() const = 0;

protected:
    virtual ~NxDebugRenderable() {}
};
