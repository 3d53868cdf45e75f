/*
 * Keeps a copy of the blend, depth, culling, program and vertex array state last sent to GL, and
 * skips calls that would change nothing. Each of the three groups has a flag saying whether its
 * copy can be relied on; all start false, so the first request goes through, and Forget and
 * Deleting clear them again.
 */
#include "render/GLStateCache.h"

#include <GL/glew.h>

namespace {

void Switch(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// True when `wanted` must go to GL: the cache does not know what GL holds, or
// it holds another; from then on the cache takes it as held.
bool Stale(bool& known, unsigned& held, unsigned wanted)
{
    if (known && held == wanted)
        return false;
    known = true;
    held = wanted;
    return true;
}

} // namespace

void GLStateCache::Apply(const DrawState& wanted)
{
    if (!stateKnown || wanted.blend != state.blend) {
        // Switching blending off leaves GL's blend function as it was. That does no harm, since
        // leaving Off counts as a change and sends the function again.
        Switch(GL_BLEND, wanted.blend != Blend::Off);
        switch (wanted.blend) {
        case Blend::Off:
            break;
        case Blend::Alpha:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Coverage:
            // Colour blends as in Alpha, but the stored alpha builds up: 0.5 drawn over 0.5 gives
            // 0.75, where Alpha would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::AlphaOverFrame:
            // The zero and one factors leave the framebuffer's own alpha untouched.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        }
    }
    if (!stateKnown || wanted.depthTest != state.depthTest) {
        Switch(GL_DEPTH_TEST, wanted.depthTest != DepthTest::Off);
        if (wanted.depthTest != DepthTest::Off)
            glDepthFunc(wanted.depthTest == DepthTest::Less ? GL_LESS : GL_LEQUAL);
    }
    if (!stateKnown || wanted.depthWrite != state.depthWrite)
        glDepthMask(wanted.depthWrite ? GL_TRUE : GL_FALSE);
    if (!stateKnown || wanted.cullBackFaces != state.cullBackFaces)
        Switch(GL_CULL_FACE, wanted.cullBackFaces);
    state = wanted;
    stateKnown = true;
}

void GLStateCache::UseProgram(unsigned wanted)
{
    if (Stale(programKnown, program, wanted))
        glUseProgram(wanted);
}

void GLStateCache::BindVertexArray(unsigned wanted)
{
    if (Stale(vertexArrayKnown, vertexArray, wanted))
        glBindVertexArray(wanted);
}

void GLStateCache::Forget()
{
    stateKnown = programKnown = vertexArrayKnown = false;
}

// Only a matching name clears its flag, so deleting an object that is not in use costs no extra
// call later.
void GLStateCache::Deleting(unsigned name, bool isProgram)
{
    if (isProgram && programKnown && program == name)
        programKnown = false;
    if (!isProgram && vertexArrayKnown && vertexArray == name)
        vertexArrayKnown = false;
}

GLStateCache& CurrentGLState()
{
    static GLStateCache cache;
    return cache;
}
