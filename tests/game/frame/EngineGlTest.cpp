// The engine's extension test against a real GL context.
#include "Engine.h"
#include "GlWindow.h"

#include <gtest/gtest.h>

namespace {

// Needs a current context so the driver's extension string exists. Only a whole listed name
// counts: a prefix, two names joined by a blank and the empty name are refused.
TEST(EngineGlTest, FindsTheVertexBufferExtensionOfTheDriverAndNoPartialName) {
    GlWindow::open();
    Engine* engine = Engine::getInstance();
    EXPECT_TRUE(engine->vboSupported) << "Mesa lists GL_ARB_vertex_buffer_object";
    EXPECT_TRUE(engine->isExtensionSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_FALSE(engine->isExtensionSupported("GL_ARB_vertex_buffer"));
    EXPECT_FALSE(engine->isExtensionSupported("GL_ARB_vertex_buffer_object GL_ARB_multitexture"));
    EXPECT_FALSE(engine->isExtensionSupported(""));
}

} // namespace
