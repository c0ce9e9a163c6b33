#include "SolidSphere.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

// A solid sphere with the vertices, normals and triangles of glutSolidSphere(radius, slices, slices) (as
// many stacks as slices), built once. glutSolidSphere recomputes its tables and allocates its arrays on
// every call, and draws one strip per stack, so the GL copies and lights every ring twice (once for each
// strip it borders) and sets up each strip as a draw of its own. Here the strips' triangles, corners in
// the strips' order, go in one indexed draw over the shared vertices. Same vertices, same triangles: the
// same pixels, with plain OpenGL 1.1 calls.
class SphereMesh {
public:
    SphereMesh(float radius, int slices) : slices(slices) {
        const std::vector<float> ringSin = circleTable(-slices, false);
        const std::vector<float> ringCos = circleTable(-slices, true);
        const std::vector<float> stackSin = halfCircleTable(slices, false);
        const std::vector<float> stackCos = halfCircleTable(slices, true);
        addVertex(0.0f, 0.0f, 1.0f, radius);
        for (int i = 1; i < slices; ++i) {
            for (int j = 0; j < slices; ++j) {
                addVertex(ringCos[j] * stackSin[i], ringSin[j] * stackSin[i], stackCos[i], radius);
            }
        }
        addVertex(0.0f, 0.0f, -1.0f, radius);
        buildStrips();
    }

    void draw() const {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles.size()), GL_UNSIGNED_SHORT,
                       triangles.data());
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    // Sines or cosines of n steps around the full circle (a negative n runs the other way), the first
    // value repeated at the end.
    static std::vector<float> circleTable(int n, bool cosines) {
        const int size = std::abs(n);
        const float angle = 2.0f * static_cast<float>(M_PI) / static_cast<float>(n);
        std::vector<float> table(size + 1);
        for (int i = 0; i < size; ++i) {
            table[i] = i == 0 ? (cosines ? 1.0f : 0.0f) : trig(angle * static_cast<float>(i), cosines);
        }
        table[size] = table[0];
        return table;
    }

    // Likewise over the half circle from the north pole to the south pole, which ends exactly there.
    static std::vector<float> halfCircleTable(int n, bool cosines) {
        const float angle = static_cast<float>(M_PI) / static_cast<float>(n);
        std::vector<float> table(n + 1);
        for (int i = 0; i < n; ++i) {
            table[i] = i == 0 ? (cosines ? 1.0f : 0.0f) : trig(angle * static_cast<float>(i), cosines);
        }
        table[n] = cosines ? -1.0f : 0.0f;
        return table;
    }

    static float trig(float angle, bool cosines) {
        return static_cast<float>(cosines ? std::cos(static_cast<double>(angle))
                                          : std::sin(static_cast<double>(angle)));
    }

    void addVertex(float x, float y, float z, float radius) {
        vertices.insert(vertices.end(), {x * radius, y * radius, z * radius});
        normals.insert(normals.end(), {x, y, z});
    }

    // One strip per stack: the cap strips run between a pole and the nearest ring.
    void buildStrips() {
        const int southPole = static_cast<int>(vertices.size() / 3 - 1);
        std::vector<GLushort> strip;
        for (int j = 0; j < slices; ++j) {
            addPair(strip, j + 1, 0);
        }
        addPair(strip, 1, 0);
        addStrip(strip);
        for (int i = 0; i < slices - 2; ++i) {
            const int offset = 1 + i * slices;
            for (int j = 0; j < slices; ++j) {
                addPair(strip, offset + j + slices, offset + j);
            }
            addPair(strip, offset + slices, offset);
            addStrip(strip);
        }
        const int lastRing = 1 + (slices - 2) * slices;
        for (int j = 0; j < slices; ++j) {
            addPair(strip, southPole, lastRing + j);
        }
        addPair(strip, southPole, lastRing);
        addStrip(strip);
    }

    static void addPair(std::vector<GLushort>& strip, int a, int b) {
        strip.push_back(static_cast<GLushort>(a));
        strip.push_back(static_cast<GLushort>(b));
    }

    // The strip's triangles, each with its corners in the order the GL takes them from a strip (every
    // second one with its first two swapped, which keeps the winding), so that each is set up and filled
    // exactly as the strip's own would be. The strip is emptied for the next one.
    void addStrip(std::vector<GLushort>& strip) {
        for (size_t i = 0; i + 2 < strip.size(); ++i) {
            if (i % 2 == 0) {
                triangles.insert(triangles.end(), {strip[i], strip[i + 1], strip[i + 2]});
            } else {
                triangles.insert(triangles.end(), {strip[i + 1], strip[i], strip[i + 2]});
            }
        }
        strip.clear();
    }

    int slices;
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<GLushort> triangles;
};

} // namespace

void drawSolidSphere(float radius, int slices) {
    static std::map<std::pair<float, int>, SphereMesh> meshes;
    auto found = meshes.find({radius, slices});
    if (found == meshes.end()) {
        found = meshes.emplace(std::make_pair(radius, slices), SphereMesh(radius, slices)).first;
    }
    found->second.draw();
}
