#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The GL_ARB_vertex_buffer_object entry points, fetched by the models at load when the extension is
// there. They keep the names and C linkage that tools and drivers look for in the executable's dynamic
// symbol table, so the program exports them.
extern "C" {
extern PFNGLGENBUFFERSARBPROC __glewGenBuffersARB;
extern PFNGLBINDBUFFERARBPROC __glewBindBufferARB;
extern PFNGLBUFFERDATAARBPROC __glewBufferDataARB;
extern PFNGLDELETEBUFFERSARBPROC __glewDeleteBuffersARB;
extern PFNGLBUFFERSUBDATAARBPROC __glewBufferSubDataARB;
extern PFNGLMAPBUFFERARBPROC __glewMapBufferARB;
extern PFNGLUNMAPBUFFERARBPROC __glewUnmapBufferARB;
}
