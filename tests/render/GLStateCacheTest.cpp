// The state cache: what it was told last is not sent again, and what GL may
// have changed behind it (a deleted name given to a new object, a forgotten
// context) is sent again however it compares.
#include "render/GLStateCache.h"

#include "support/GLContext.h"

#include <GL/glew.h>

namespace {

class GLStateCacheGL : public testsupport::GLTest {
protected:

    static GLuint Current(GLenum binding)
    {
        GLint value = 0;
        glGetIntegerv(binding, &value);
        return static_cast<GLuint>(value);
    }

    static bool On(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }
};

} // namespace

TEST_F(GLStateCacheGL, EverySwitchIsSetAsStatedAndOnlyWhenItChanges)
{
    GLStateCache cache;
    // Each blend with the factors it stands for: colour source and destination, alpha source and destination.
    struct Factors {
        Blend blend;
        GLuint srcRgb, dstRgb, srcAlpha, dstAlpha;
    };
    const Factors factors[] = {
        {Blend::Alpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {Blend::Coverage, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {Blend::Premultiplied, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {Blend::AlphaOverFrame, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE},
    };
    const DrawState states[] = {DrawState::Opaque(),
                                DrawState::Blended(),
                                DrawState::Overlay(),
                                DrawState::LaidPicture(),
                                {Blend::AlphaOverFrame, DepthTest::Less, false, true},
                                {Blend::Off, DepthTest::LessOrEqual, false, false},
                                DrawState::Opaque()};
    for (const DrawState& state : states) {
        cache.Apply(state);
        EXPECT_EQ(On(GL_BLEND), state.blend != Blend::Off);
        EXPECT_EQ(On(GL_DEPTH_TEST), state.depthTest != DepthTest::Off);
        if (state.depthTest != DepthTest::Off) {
            EXPECT_EQ(Current(GL_DEPTH_FUNC), state.depthTest == DepthTest::Less ? GLuint{GL_LESS} : GLuint{GL_LEQUAL});
        }
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_EQ(writes == GL_TRUE, state.depthWrite);
        EXPECT_EQ(On(GL_CULL_FACE), state.cullBackFaces);
        for (const Factors& f : factors) {
            if (f.blend != state.blend)
                continue;
            EXPECT_EQ(Current(GL_BLEND_SRC_RGB), f.srcRgb);
            EXPECT_EQ(Current(GL_BLEND_DST_RGB), f.dstRgb);
            EXPECT_EQ(Current(GL_BLEND_SRC_ALPHA), f.srcAlpha);
            EXPECT_EQ(Current(GL_BLEND_DST_ALPHA), f.dstAlpha);
        }
    }
    // Unchanged, it is not sent: a change made behind the cache stays.
    glDisable(GL_CULL_FACE);
    cache.Apply(DrawState::Opaque());
    EXPECT_FALSE(On(GL_CULL_FACE));
    cache.Forget();
    cache.Apply(DrawState::Opaque());
    EXPECT_TRUE(On(GL_CULL_FACE)) << "after Forget every switch is sent";
}

TEST_F(GLStateCacheGL, ADeletedProgramOrVertexArrayIsBoundAgainByItsName)
{
    GLStateCache cache;
    const char* source = "#version 430\nvoid main() { gl_Position = vec4(0.0); }\n";
    const GLuint program = glCreateShaderProgramv(GL_VERTEX_SHADER, 1, &source);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    cache.UseProgram(program);
    cache.BindVertexArray(vertexArray);
    EXPECT_EQ(Current(GL_CURRENT_PROGRAM), program);
    EXPECT_EQ(Current(GL_VERTEX_ARRAY_BINDING), vertexArray);

    // As after a delete: GL has let go of both, and may give the names again.
    glUseProgram(0);
    glBindVertexArray(0);
    cache.Deleting(program, true);
    cache.Deleting(vertexArray, false);
    cache.UseProgram(program);
    cache.BindVertexArray(vertexArray);
    EXPECT_EQ(Current(GL_CURRENT_PROGRAM), program);
    EXPECT_EQ(Current(GL_VERTEX_ARRAY_BINDING), vertexArray);

    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vertexArray);
}
