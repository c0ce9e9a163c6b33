/*
 * Draws the model with OpenGL in one of three modes: immediate calls, client-memory vertex arrays,
 * or vertex buffer objects, each optionally replayed from a compiled display list. setRenderMode
 * builds what the chosen mode needs and frees what the other modes built. draw then picks the path
 * each frame, after first refreshing texture filtering from the input manager. Animated models
 * never use lists: they blend the current baked frame toward the next one, either per vertex in
 * immediate mode or written into the mapped vertex buffer. The buffer entry points are looked up
 * at load only when the engine reports buffer support.
 */
#include "FBXModel.h"

#include "Engine.h"
#include "GlBufferEntryPoints.h"
#include "InputManager.h"

#include <windows.h>

#include <array>

extern "C" {
// These take the names GLEW uses for these entry points and have C linkage; they stay null until
// fetchBufferEntryPoints fills them. Buffers are only made in VBO mode, and setRenderMode allows
// that mode only when vboSupported.
PFNGLGENBUFFERSARBPROC __glewGenBuffersARB = nullptr;
PFNGLBINDBUFFERARBPROC __glewBindBufferARB = nullptr;
PFNGLBUFFERDATAARBPROC __glewBufferDataARB = nullptr;
PFNGLDELETEBUFFERSARBPROC __glewDeleteBuffersARB = nullptr;
PFNGLBUFFERSUBDATAARBPROC __glewBufferSubDataARB = nullptr;
PFNGLMAPBUFFERARBPROC __glewMapBufferARB = nullptr;
PFNGLUNMAPBUFFERARBPROC __glewUnmapBufferARB = nullptr;
}

namespace {

// Indices into the three names held in vbos; the texture-coordinate slot gets a buffer only for
// textured models.
enum BufferSlot { VERTEX_BUFFER = 0, NORMAL_BUFFER = 1, TEXCOORD_BUFFER = 2 };

template <typename Pointer>
void fetchEntryPoint(Pointer& pointer, const char* name) {
    // wglGetProcAddress answers for the current GL context and gives null for a name that context
    // does not export.
    pointer = reinterpret_cast<Pointer>(wglGetProcAddress(name));
}

// Linear blend: weight 0 gives from and 1 gives to, e.g. blend(2, 6, 0.25) = 2 + 4 * 0.25 = 3.
float blend(float from, float to, float weight) {
    return from + (to - from) * weight;
}

using Triple = std::array<float, 3>;

// Display list 0 is compiled from the single-precision calls, the immediate drawing uses the double
// ones; either way the model's floats reach the GL unchanged.
struct SinglePrecision {
    static void texCoord(const float* st) { glTexCoord2f(st[0], st[1]); }
    static void normal(const float* n) { glNormal3f(n[0], n[1], n[2]); }
    static void vertex(const Triple& p) { glVertex3f(p[0], p[1], p[2]); }
};

struct DoublePrecision {
    static void texCoord(const float* st) { glTexCoord2d(st[0], st[1]); }
    static void normal(const float* n) { glNormal3d(n[0], n[1], n[2]); }
    static void vertex(const Triple& p) { glVertex3d(p[0], p[1], p[2]); }
};

// Polygon vertices first to end - 1 in immediate mode: the texture coordinate (when textured) and the
// normal as loaded, the position that position(i) gives.
template <typename Precision, typename Position>
void sendVertices(const FBXModel& model, int first, int end, Position position) {
    // Index i addresses every flat array: its texture pair starts at 2 * i and its normal triple
    // at 3 * i.
    for (int i = first; i < end; ++i) {
        if (model.textured) {
            Precision::texCoord(model.flatTexCoords + 2 * i);
        }
        Precision::normal(model.flatNormals + 3 * i);
        Precision::vertex(position(i));
    }
}

auto storedPosition(const float* vertices) {
    // The lambda captures only the pointer, so the array must still be alive when sendVertices
    // calls it.
    return [vertices](int i) { return Triple{vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]}; };
}

auto blendedPosition(const float* from, const float* to, float weight) {
    return [from, to, weight](int i) {
        // Each coordinate is blended on its own, so the position moves along the straight line
        // between the two frames.
        return Triple{blend(from[3 * i], to[3 * i], weight), blend(from[3 * i + 1], to[3 * i + 1], weight),
                      blend(from[3 * i + 2], to[3 * i + 2], weight)};
    };
}

} // namespace

void FBXModel::initBuffersAndAnimation() {
    vboSupported = Engine::getInstance()->vboSupported;
    // The entry points are fetched before anything below can need them.
    if (vboSupported) {
        fetchBufferEntryPoints();
    }
    InputManager* input = InputManager::getInstance();
    // This changes the input manager's render mode, not the model's own renderMode.
    if (renderMode == RENDER_VBO && !vboSupported) {
        input->renderMode = RENDER_VERTEX_ARRAYS;
    }
    // Baking needs the mesh, so an animated model without one gets no frames, and draw then
    // returns early.
    if (animated && mesh != nullptr) {
        bakeAnimation();
    }
}

// Every model fetches them during its load; later fetches store the same values again.
void FBXModel::fetchBufferEntryPoints() {
    fetchEntryPoint(__glewGenBuffersARB, "glGenBuffersARB");
    fetchEntryPoint(__glewBindBufferARB, "glBindBufferARB");
    fetchEntryPoint(__glewBufferDataARB, "glBufferDataARB");
    fetchEntryPoint(__glewDeleteBuffersARB, "glDeleteBuffersARB");
    fetchEntryPoint(__glewBufferSubDataARB, "glBufferSubDataARB");
    fetchEntryPoint(__glewMapBufferARB, "glMapBufferARB");
    fetchEntryPoint(__glewUnmapBufferARB, "glUnmapBufferARB");
}

// Builds what the new mode draws with and frees what the others built. Animated models are drawn
// from their baked frames, never from a list, so they build none; an empty model builds nothing.
void FBXModel::setRenderMode(int mode) {
    // Falling back here means createVbos is never reached without the fetched entry points.
    if (mode == RENDER_VBO && !vboSupported) {
        mode = RENDER_VERTEX_ARRAYS;
    }
    if (animated) {
        useDisplayList = false;
        // Only the immediate and VBO paths in draw blend baked frames, so an animated model asked
        // for vertex arrays is drawn in immediate mode.
        renderMode = mode == RENDER_VERTEX_ARRAYS ? RENDER_IMMEDIATE : mode;
    } else {
        renderMode = mode;
        useDisplayList = InputManager::getInstance()->displayLists;
    }
    // The mode is recorded before this return, so a later call on a non-empty model still starts
    // from it.
    if (polygonVertexCount == 0) {
        return;
    }
    switch (renderMode) {
    case RENDER_IMMEDIATE:
        deleteDisplayList(RENDER_VERTEX_ARRAYS);
        deleteDisplayList(RENDER_VBO);
        deleteVbos();
        buildDisplayList(RENDER_IMMEDIATE);
        break;
    case RENDER_VERTEX_ARRAYS:
        deleteDisplayList(RENDER_IMMEDIATE);
        deleteDisplayList(RENDER_VBO);
        deleteVbos();
        buildDisplayList(RENDER_VERTEX_ARRAYS);
        break;
    case RENDER_VBO:
        deleteDisplayList(RENDER_IMMEDIATE);
        deleteDisplayList(RENDER_VERTEX_ARRAYS);
        // createVbos runs before the list is built, because the VBO list is compiled from pointers
        // into these buffers.
        createVbos();
        buildDisplayList(RENDER_VBO);
        break;
    default:
        break;
    }
}

void FBXModel::buildDisplayList(int mode) {
    // listBuilt keeps a second call from allocating another list name for the same mode.
    if (animated || listBuilt[mode]) {
        return;
    }
    displayList[mode] = glGenLists(1);
    listBuilt[mode] = true;
    if (mode == RENDER_IMMEDIATE) {
        glNewList(displayList[mode], GL_COMPILE);
        int first = 0;
        // polygonSizes holds consecutive runs of polygon vertices; with sizes 3 and 4 the first
        // batch is vertices 0 to 2 and the second is 3 to 6.
        for (int p = 0; p < polygonCount; ++p) {
            glBegin(GL_TRIANGLES);
            sendVertices<SinglePrecision>(*this, first, first + polygonSizes[p],
                                          storedPosition(flatVertices));
            glEnd();
            first += polygonSizes[p];
        }
        glEndList();
        return;
    }
    // Array data is read when glDrawArrays is compiled into a list, so client state and pointers
    // must be set before compiling, and the list keeps the vertices as they were at that moment.
    enableClientArrays();
    setArrayPointers(mode);
    glNewList(displayList[mode], GL_COMPILE);
    glDrawArrays(GL_TRIANGLES, 0, polygonVertexCount);
    glEndList();
    disableClientArrays();
}

void FBXModel::deleteDisplayList(int mode) {
    if (!listBuilt[mode]) {
        return;
    }
    glDeleteLists(displayList[mode], 1);
    listBuilt[mode] = false;
}

void FBXModel::createVbos() {
    if (vbosBuilt) {
        return;
    }
    // The array of names is allocated once and kept; later rebuilds reuse it.
    if (vbos == nullptr) {
        vbos = new GLuint[3];
    }
    vbos[VERTEX_BUFFER] = vbos[NORMAL_BUFFER] = vbos[TEXCOORD_BUFFER] = 0;
    auto createBuffer = [](GLuint& name, GLsizeiptrARB size, const float* data) {
        __glewGenBuffersARB(1, &name);
        __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
        __glewBufferDataARB(GL_ARRAY_BUFFER_ARB, size, data, GL_STREAM_DRAW_ARB);
    };
    // Byte size of a tightly packed float triple per vertex: 100 vertices give 100 * 3 * 4 = 1200
    // bytes.
    GLsizeiptrARB triples = static_cast<GLsizeiptrARB>(polygonVertexCount) * 3 * sizeof(float);
    createBuffer(vbos[VERTEX_BUFFER], triples, flatVertices);
    createBuffer(vbos[NORMAL_BUFFER], triples, flatNormals);
    if (textured) {
        createBuffer(vbos[TEXCOORD_BUFFER],
                     static_cast<GLsizeiptrARB>(polygonVertexCount) * 2 * sizeof(float), flatTexCoords);
    }
    // Unbinding leaves later client-memory pointers reading the program's own memory.
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    vbosBuilt = true;
}

void FBXModel::deleteVbos() {
    if (!vbosBuilt) {
        return;
    }
    __glewDeleteBuffersARB(1, &vbos[VERTEX_BUFFER]);
    __glewDeleteBuffersARB(1, &vbos[NORMAL_BUFFER]);
    // The texture buffer exists only when textured, mirroring createVbos.
    if (textured) {
        __glewDeleteBuffersARB(1, &vbos[TEXCOORD_BUFFER]);
    }
    vbosBuilt = false;
}

void FBXModel::uploadVertices() {
    // Without buffers there is nothing to update. Otherwise flatVertices overwrites the vertex
    // buffer in place, at the size it was created with.
    if (!vbosBuilt) {
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, vbos[VERTEX_BUFFER]);
    __glewBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0,
                           static_cast<GLsizeiptrARB>(polygonVertexCount) * 3 * sizeof(float), flatVertices);
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The filters follow F4 and F5 at the next draw; F7 takes effect at once. An empty model, or one whose
// buffers were never made, draws nothing.
void FBXModel::draw() {
    // This is recomputed on every draw, so a display-list toggle applies to static models on the
    // next frame.
    useDisplayList = !animated && InputManager::getInstance()->displayLists;
    InputManager* input = InputManager::getInstance();
    // setTextureFilter runs only when a filter setting actually changed, not on every frame.
    if (textureFilter != input->textureFilter || linearFilter != input->linearFilter) {
        textureFilter = input->textureFilter;
        linearFilter = input->linearFilter;
        setTextureFilter();
    }
    if (polygonVertexCount == 0 || (animated && frames == nullptr)) {
        return;
    }
    // The next frame wraps to the first: with 31 frames, frame 30 blends toward frame 0.
    int next = frame + 1 < frameCount ? frame + 1 : 0;
    switch (renderMode) {
    case RENDER_IMMEDIATE:
        if (animated) {
            // animTime is passed as the blend weight unchanged.
            drawImmediateInterpolated(frame, next, animTime);
        } else {
            drawImmediate();
        }
        break;
    case RENDER_VERTEX_ARRAYS:
        drawVertexArrays();
        break;
    case RENDER_VBO:
        // VBO mode can be set while the buffers are missing, as in an empty model, so drawing is
        // skipped.
        if (!vbosBuilt) {
            break;
        }
        if (animated) {
            drawVboInterpolated(frame, next, animTime);
        } else {
            drawVbo();
        }
        break;
    default:
        break;
    }
}

// The scale stays on the caller's matrix: the caller saves and restores its matrix around each object.
void FBXModel::beginDraw(bool clientArrays) {
    // The texture is bound on every draw, so this model does not depend on texture state left by
    // earlier draws.
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
    glEnable(GL_NORMALIZE);
    if (clientArrays) {
        enableClientArrays();
    }
    glScalef(scale, scale, scale);
    glPushMatrix();
}

void FBXModel::endDraw(bool clientArrays) {
    // Pops the matrix that beginDraw pushed after scaling.
    glPopMatrix();
    if (textured) {
        glDisable(GL_TEXTURE_2D);
    }
    if (clientArrays) {
        glDisable(GL_NORMALIZE);
        disableClientArrays();
    }
}

void FBXModel::enableClientArrays() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void FBXModel::disableClientArrays() {
    if (textured) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void FBXModel::setClientPointers() {
    // A stride of 0 means tightly packed: three floats per vertex position and normal, two per
    // texture pair.
    glVertexPointer(3, GL_FLOAT, 0, flatVertices);
    glNormalPointer(GL_FLOAT, 0, flatNormals);
    if (textured) {
        glTexCoordPointer(2, GL_FLOAT, 0, flatTexCoords);
    }
}

// Leaves no buffer bound, so that client-memory arrays drawn elsewhere read the program's memory.
void FBXModel::setBufferPointers() {
    // While a buffer is bound, a null pointer means offset 0 in that buffer. Each array keeps the
    // buffer bound at its own pointer call, so unbinding at the end does not detach them.
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, vbos[VERTEX_BUFFER]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, vbos[NORMAL_BUFFER]);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    if (textured) {
        __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, vbos[TEXCOORD_BUFFER]);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    }
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void FBXModel::drawImmediate() {
    beginDraw(false);
    if (useDisplayList) {
        // The list replays the single-precision calls compiled in buildDisplayList.
        glCallList(displayList[RENDER_IMMEDIATE]);
    } else {
        glBegin(GL_TRIANGLES);
        sendVertices<DoublePrecision>(*this, 0, polygonVertexCount, storedPosition(flatVertices));
        glEnd();
    }
    endDraw(false);
}

void FBXModel::drawImmediateInterpolated(int from, int to, float weight) {
    beginDraw(false);
    glBegin(GL_TRIANGLES);
    // The blend is computed vertex by vertex on every draw; nothing is cached between frames.
    sendVertices<DoublePrecision>(*this, 0, polygonVertexCount,
                                  blendedPosition(frames[from], frames[to], weight));
    glEnd();
    endDraw(false);
}

void FBXModel::drawVertexArrays() {
    drawArrays(RENDER_VERTEX_ARRAYS);
}

void FBXModel::drawVbo() {
    drawArrays(RENDER_VBO);
}

// Client memory in mode 1, the buffers in mode 2; the display list of the mode when lists are on.
void FBXModel::drawArrays(int mode) {
    beginDraw(true);
    setArrayPointers(mode);
    if (useDisplayList) {
        glCallList(displayList[mode]);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, polygonVertexCount);
    }
    endDraw(true);
}

void FBXModel::setArrayPointers(int mode) {
    if (mode == RENDER_VBO) {
        setBufferPointers();
    } else {
        setClientPointers();
    }
}

// The blend is written straight into the mapped vertex buffer; when the map fails the buffer keeps
// its previous pose.
void FBXModel::drawVboInterpolated(int from, int to, float weight) {
    beginDraw(true);
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, vbos[VERTEX_BUFFER]);
    // Mapping returns null on failure, and GL_READ_WRITE_ARB is the access requested.
    float* mapped = static_cast<float*>(__glewMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_READ_WRITE_ARB));
    if (mapped != nullptr) {
        blendFrames(from, to, weight, mapped);
        // The buffer is unmapped before glDrawArrays because GL cannot draw from a buffer while it
        // is mapped.
        __glewUnmapBufferARB(GL_ARRAY_BUFFER_ARB);
    }
    setBufferPointers();
    glDrawArrays(GL_TRIANGLES, 0, polygonVertexCount);
    endDraw(true);
}

void FBXModel::blendFrames(int from, int to, float weight, float* out) {
    const float* a = frames[from];
    const float* b = frames[to];
    // out must hold 3 * polygonVertexCount floats, the same length as each baked frame.
    for (int k = 0; k < 3 * polygonVertexCount; ++k) {
        out[k] = blend(a[k], b[k], weight);
    }
}
