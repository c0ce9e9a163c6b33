#include "FBXModel.h"

#include "Engine.h"
#include "GlBufferEntryPoints.h"
#include "InputManager.h"

#include <windows.h>

extern "C" {
PFNGLGENBUFFERSARBPROC __glewGenBuffersARB = nullptr;
PFNGLBINDBUFFERARBPROC __glewBindBufferARB = nullptr;
PFNGLBUFFERDATAARBPROC __glewBufferDataARB = nullptr;
PFNGLDELETEBUFFERSARBPROC __glewDeleteBuffersARB = nullptr;
PFNGLBUFFERSUBDATAARBPROC __glewBufferSubDataARB = nullptr;
PFNGLMAPBUFFERARBPROC __glewMapBufferARB = nullptr;
PFNGLUNMAPBUFFERARBPROC __glewUnmapBufferARB = nullptr;
}

namespace {

enum BufferSlot { VERTEX_BUFFER = 0, NORMAL_BUFFER = 1, TEXCOORD_BUFFER = 2 };

template <typename Pointer>
void fetchEntryPoint(Pointer& pointer, const char* name) {
    pointer = reinterpret_cast<Pointer>(wglGetProcAddress(name));
}

float blend(float from, float to, float weight) {
    return from + (to - from) * weight;
}

} // namespace

void FBXModel::initBuffersAndAnimation() {
    vboSupported = Engine::getInstance()->vboSupported;
    if (vboSupported) {
        fetchBufferEntryPoints();
    }
    InputManager* input = InputManager::getInstance();
    if (renderMode == RENDER_VBO && !vboSupported) {
        input->renderMode = RENDER_VERTEX_ARRAYS;
    }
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
    if (mode == RENDER_VBO && !vboSupported) {
        mode = RENDER_VERTEX_ARRAYS;
    }
    if (animated) {
        useDisplayList = false;
        renderMode = mode == RENDER_VERTEX_ARRAYS ? RENDER_IMMEDIATE : mode;
    } else {
        renderMode = mode;
        useDisplayList = InputManager::getInstance()->displayLists;
    }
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
        createVbos();
        buildDisplayList(RENDER_VBO);
        break;
    default:
        break;
    }
}

void FBXModel::buildDisplayList(int mode) {
    if (animated || listBuilt[mode]) {
        return;
    }
    displayList[mode] = glGenLists(1);
    listBuilt[mode] = true;
    if (mode == RENDER_IMMEDIATE) {
        glNewList(displayList[mode], GL_COMPILE);
        int i = 0;
        for (int p = 0; p < polygonCount; ++p) {
            glBegin(GL_TRIANGLES);
            for (int v = 0; v < polygonSizes[p]; ++v, ++i) {
                if (textured) {
                    glTexCoord2f(flatTexCoords[2 * i], flatTexCoords[2 * i + 1]);
                }
                glNormal3f(flatNormals[3 * i], flatNormals[3 * i + 1], flatNormals[3 * i + 2]);
                glVertex3f(flatVertices[3 * i], flatVertices[3 * i + 1], flatVertices[3 * i + 2]);
            }
            glEnd();
        }
        glEndList();
        return;
    }
    enableClientArrays();
    if (mode == RENDER_VBO) {
        setBufferPointers();
    } else {
        setClientPointers();
    }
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
    if (vbos == nullptr) {
        vbos = new GLuint[3];
    }
    vbos[VERTEX_BUFFER] = vbos[NORMAL_BUFFER] = vbos[TEXCOORD_BUFFER] = 0;
    auto createBuffer = [](GLuint& name, GLsizeiptrARB size, const float* data) {
        __glewGenBuffersARB(1, &name);
        __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
        __glewBufferDataARB(GL_ARRAY_BUFFER_ARB, size, data, GL_STREAM_DRAW_ARB);
    };
    GLsizeiptrARB triples = static_cast<GLsizeiptrARB>(polygonVertexCount) * 3 * sizeof(float);
    createBuffer(vbos[VERTEX_BUFFER], triples, flatVertices);
    createBuffer(vbos[NORMAL_BUFFER], triples, flatNormals);
    if (textured) {
        createBuffer(vbos[TEXCOORD_BUFFER],
                     static_cast<GLsizeiptrARB>(polygonVertexCount) * 2 * sizeof(float), flatTexCoords);
    }
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    vbosBuilt = true;
}

void FBXModel::deleteVbos() {
    if (!vbosBuilt) {
        return;
    }
    __glewDeleteBuffersARB(1, &vbos[VERTEX_BUFFER]);
    __glewDeleteBuffersARB(1, &vbos[NORMAL_BUFFER]);
    if (textured) {
        __glewDeleteBuffersARB(1, &vbos[TEXCOORD_BUFFER]);
    }
    vbosBuilt = false;
}

void FBXModel::uploadVertices() {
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
    useDisplayList = !animated && InputManager::getInstance()->displayLists;
    InputManager* input = InputManager::getInstance();
    if (textureFilter != input->textureFilter || linearFilter != input->linearFilter) {
        textureFilter = input->textureFilter;
        linearFilter = input->linearFilter;
        setTextureFilter();
    }
    if (polygonVertexCount == 0 || (animated && frames == nullptr)) {
        return;
    }
    int next = frame + 1 < frameCount ? frame + 1 : 0;
    switch (renderMode) {
    case RENDER_IMMEDIATE:
        if (animated) {
            drawImmediateInterpolated(frame, next, animTime);
        } else {
            drawImmediate();
        }
        break;
    case RENDER_VERTEX_ARRAYS:
        drawVertexArrays();
        break;
    case RENDER_VBO:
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
    glVertexPointer(3, GL_FLOAT, 0, flatVertices);
    glNormalPointer(GL_FLOAT, 0, flatNormals);
    if (textured) {
        glTexCoordPointer(2, GL_FLOAT, 0, flatTexCoords);
    }
}

// Leaves no buffer bound, so that client-memory arrays drawn elsewhere read the program's memory.
void FBXModel::setBufferPointers() {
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
        glCallList(displayList[RENDER_IMMEDIATE]);
    } else {
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < polygonVertexCount; ++i) {
            if (textured) {
                glTexCoord2d(flatTexCoords[2 * i], flatTexCoords[2 * i + 1]);
            }
            glNormal3d(flatNormals[3 * i], flatNormals[3 * i + 1], flatNormals[3 * i + 2]);
            glVertex3d(flatVertices[3 * i], flatVertices[3 * i + 1], flatVertices[3 * i + 2]);
        }
        glEnd();
    }
    endDraw(false);
}

void FBXModel::drawImmediateInterpolated(int from, int to, float weight) {
    beginDraw(false);
    const float* a = frames[from];
    const float* b = frames[to];
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < polygonVertexCount; ++i) {
        if (textured) {
            glTexCoord2d(flatTexCoords[2 * i], flatTexCoords[2 * i + 1]);
        }
        glNormal3d(flatNormals[3 * i], flatNormals[3 * i + 1], flatNormals[3 * i + 2]);
        glVertex3d(blend(a[3 * i], b[3 * i], weight), blend(a[3 * i + 1], b[3 * i + 1], weight),
                   blend(a[3 * i + 2], b[3 * i + 2], weight));
    }
    glEnd();
    endDraw(false);
}

void FBXModel::drawVertexArrays() {
    beginDraw(true);
    setClientPointers();
    if (useDisplayList) {
        glCallList(displayList[RENDER_VERTEX_ARRAYS]);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, polygonVertexCount);
    }
    endDraw(true);
}

void FBXModel::drawVbo() {
    beginDraw(true);
    setBufferPointers();
    if (useDisplayList) {
        glCallList(displayList[RENDER_VBO]);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, polygonVertexCount);
    }
    endDraw(true);
}

// The blend is written straight into the mapped vertex buffer; when the map fails the buffer keeps
// its previous pose.
void FBXModel::drawVboInterpolated(int from, int to, float weight) {
    beginDraw(true);
    __glewBindBufferARB(GL_ARRAY_BUFFER_ARB, vbos[VERTEX_BUFFER]);
    float* mapped = static_cast<float*>(__glewMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_READ_WRITE_ARB));
    if (mapped != nullptr) {
        blendFrames(from, to, weight, mapped);
        __glewUnmapBufferARB(GL_ARRAY_BUFFER_ARB);
    }
    setBufferPointers();
    glDrawArrays(GL_TRIANGLES, 0, polygonVertexCount);
    endDraw(true);
}

void FBXModel::blendFrames(int from, int to, float weight, float* out) {
    const float* a = frames[from];
    const float* b = frames[to];
    for (int k = 0; k < 3 * polygonVertexCount; ++k) {
        out[k] = blend(a[k], b[k], weight);
    }
}
