#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The GL_ARB_vertex_buffer_object entry points, fetched by the models at load when the extension is
// there. They keep these names with C linkage, and the herder executable exports exactly these seven
// in its dynamic symbol table (src/herder_exports.list, a linker dynamic list), so that they are found
// there by name.
extern "C" {
extern PFNGLGENBUFFERSARBPROC __glewGenBuffersARB;
extern PFNGLBINDBUFFERARBPROC __glewBindBufferARB;
extern PFNGLBUFFERDATAARBPROC __glewBufferDataARB;
extern PFNGLDELETEBUFFERSARBPROC __glewDeleteBuffersARB;
extern PFNGLBUFFERSUBDATAARBPROC __glewBufferSubDataARB;
extern PFNGLMAPBUFFERARBPROC __glewMapBufferARB;
extern PFNGLUNMAPBUFFERARBPROC __glewUnmapBufferARB;
}
