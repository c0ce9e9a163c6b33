#include "DebugRenderer.h"

#include "NxDebugRenderable.h"

#include <vector>

namespace {

// The record's points, lines and triangles as one vertex and one colour array each.
struct DebugBatch {
    std::vector<float> vertices;
    std::vector<float> colours;

    void add(const NxVec3& p, NxU32 colour) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        colours.insert(colours.end(), {channel(colour, 16), channel(colour, 8), channel(colour, 0), 1.0f});
    }

    // The colour word is 0x00RRGGBB; its top byte is ignored.
    static float channel(NxU32 colour, int shift) {
        return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
    }

    void draw(GLenum mode) {
        if (!vertices.empty()) {
            DebugRenderer::renderBuffer(vertices.data(), colours.data(), mode,
                                        static_cast<int>(vertices.size() / 3));
        }
    }
};

// The corners of each kind of element, each in the element's colour.
void addCorners(DebugBatch& batch, const NxDebugPoint& point) {
    batch.add(point.p, point.color);
}

void addCorners(DebugBatch& batch, const NxDebugLine& line) {
    batch.add(line.p0, line.color);
    batch.add(line.p1, line.color);
}

void addCorners(DebugBatch& batch, const NxDebugTriangle& triangle) {
    batch.add(triangle.p0, triangle.color);
    batch.add(triangle.p1, triangle.color);
    batch.add(triangle.p2, triangle.color);
}

template <typename Element>
void drawElements(const Element* elements, NxU32 count, GLenum mode) {
    DebugBatch batch;
    for (NxU32 i = 0; i < count; ++i) {
        addCorners(batch, elements[i]);
    }
    batch.draw(mode);
}

} // namespace

DebugRenderer::DebugRenderer() : renderable(nullptr) {}

void DebugRenderer::setRenderable(const NxDebugRenderable* record) {
    renderable = record;
}

// Before the first physics step there is no record, and nothing to draw.
void DebugRenderer::render() {
    if (renderable != nullptr) {
        renderData(*renderable);
    }
}

void DebugRenderer::renderData(const NxDebugRenderable& record) {
    glLineWidth(1.0f);
    glDisable(GL_LIGHTING);

    drawElements(record.getPoints(), record.getNbPoints(), GL_POINTS);
    drawElements(record.getLines(), record.getNbLines(), GL_LINES);
    drawElements(record.getTriangles(), record.getNbTriangles(), GL_TRIANGLES);

    glEnable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void DebugRenderer::renderBuffer(float* vertices, float* colours, GLenum mode, int count) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_FLOAT, 0, colours);
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
