#include "SolidSphere.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

// A solid sphere with the vertices, normals and strips of glutSolidSphere(radius, slices, slices) (as many
// stacks as slices), built once. glutSolidSphere recomputes its tables and allocates its arrays on every
// call, and draws each strip from the whole client array, which the GL then copies once per strip. Here
// each strip's arrays start at its first ring and its indices count from there, so the GL reads only the
// strip's own two rings. Same vertices, same strips: the same pixels, with plain OpenGL 1.1 calls.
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
        const int stripLength = (slices + 1) * 2;
        for (int strip = 0; strip < slices; ++strip) {
            glVertexPointer(3, GL_FLOAT, 0, vertices.data() + 3 * stripBase[strip]);
            glNormalPointer(GL_FLOAT, 0, normals.data() + 3 * stripBase[strip]);
            glDrawElements(GL_TRIANGLE_STRIP, stripLength, GL_UNSIGNED_SHORT,
                           indices.data() + strip * stripLength);
        }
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
        const GLushort southPole = static_cast<GLushort>(vertices.size() / 3 - 1);
        for (int j = 0; j < slices; ++j) {
            addPair(j + 1, 0);
        }
        addPair(1, 0);
        for (int i = 0; i < slices - 2; ++i) {
            const int offset = 1 + i * slices;
            for (int j = 0; j < slices; ++j) {
                addPair(offset + j + slices, offset + j);
            }
            addPair(offset + slices, offset);
        }
        const int lastRing = 1 + (slices - 2) * slices;
        for (int j = 0; j < slices; ++j) {
            addPair(southPole, lastRing + j);
        }
        addPair(southPole, lastRing);
        rebaseStrips();
    }

    void rebaseStrips() {
        const size_t stripLength = (slices + 1) * 2;
        for (auto first = indices.begin(); first != indices.end(); first += stripLength) {
            const GLushort base = *std::min_element(first, first + stripLength);
            for (auto index = first; index != first + stripLength; ++index) {
                *index = static_cast<GLushort>(*index - base);
            }
            stripBase.push_back(base);
        }
    }

    void addPair(int a, int b) {
        indices.push_back(static_cast<GLushort>(a));
        indices.push_back(static_cast<GLushort>(b));
    }

    int slices;
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<GLushort> indices;
    // The first vertex of each strip, where its arrays start.
    std::vector<int> stripBase;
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
