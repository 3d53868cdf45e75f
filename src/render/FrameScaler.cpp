/*
 * Diverts drawing into an offscreen texture of the frame's size, then stretches the part drawn
 * over the framebuffer that was bound before. BeginFrame and BeginScene decide whether to divert
 * and call DrawIntoTarget, which remembers the outer framebuffer and builds the target on first
 * use; EndFrame and EndScene give CopyBack the source size and destination box. Both pairs share
 * the scaling flag, the remembered framebuffer and the target, so on one object each Begin needs
 * its End before another Begin. The copy is a textured strip, or a blit if the program did not
 * build.
 */
#include "render/FrameScaler.h"

#include "render/CurrentContext.h"
#include "render/GLStateCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A strip over the whole viewport, from the vertex numbers alone, carrying the
// source rectangle's texture coordinates from corner to corner.
const char* const kCopyVertex = R"(#version 430 core
uniform vec2 sourceExtent;
out vec2 vCoord;
void main()
{
    const vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vCoord = corner * sourceExtent;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Linear filtering held inside the source rectangle (its outermost texel
// centres), as a linear blit reads it: the rest of the target holds an older,
// larger frame.
const char* const kCopyFragment = R"(#version 430 core
uniform sampler2D frame;
uniform vec4 sourceLimits;
in vec2 vCoord;
out vec4 fragColor;
void main()
{
    fragColor = texture(frame, clamp(vCoord, sourceLimits.xy, sourceLimits.zw));
}
)";

// Gives 0 for a stage that does not compile, its shader already deleted, so the caller has nothing
// to free.
GLuint CompiledStage(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

FrameScaler::FrameScaler(int width, int height) : frameWidth(width), frameHeight(height) {}

// MakeTarget makes the framebuffer along with the rest, so a zero name means nothing to delete.
// The copy program and vertex array are tested apart, as both stay 0 when the blit is used.
FrameScaler::~FrameScaler()
{
    if (framebuffer == 0 || !HasCurrentGLContext())
        return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteTextures(1, &colour);
    if (copyProgram != 0) {
        CurrentGLState().Deleting(copyProgram, true);
        glDeleteProgram(copyProgram);
    }
    if (copyVertexArray != 0) {
        CurrentGLState().Deleting(copyVertexArray, false);
        glDeleteVertexArrays(1, &copyVertexArray);
    }
}

FrameScaler::Box FrameScaler::Fit(int frameW, int frameH, int windowW, int windowH)
{
    // An empty box also avoids dividing by zero below; CopyBack draws nothing for it.
    if (frameW <= 0 || frameH <= 0 || windowW <= 0 || windowH <= 0)
        return {};
    // Compared as cross products so equal shapes fit exactly, without rounding.
    Box box;
    // The width fills the window when the window is no wider in shape than the frame. For an 800 x
    // 600 frame in a 1920 x 1080 window, 1152000 exceeds 864000, so the height fills, the width
    // becomes 1440 and x is 240.
    if (static_cast<long>(windowW) * frameH <= static_cast<long>(windowH) * frameW) {
        box.width = windowW;
        box.height = static_cast<int>(std::lround(static_cast<double>(windowW) * frameH / frameW));
    } else {
        box.height = windowH;
        box.width = static_cast<int>(std::lround(static_cast<double>(windowH) * frameW / frameH));
    }
    box.x = (windowW - box.width) / 2;
    box.y = (windowH - box.height) / 2;
    return box;
}

FrameScaler::Box FrameScaler::ScaledScene(int frameW, int frameH, float scale)
{
    return {0, 0, static_cast<int>(std::lround(frameW * static_cast<double>(scale))),
            static_cast<int>(std::lround(frameH * static_cast<double>(scale)))};
}

void FrameScaler::BeginFrame(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
    scaling = width != frameWidth || height != frameHeight;
    if (scaling)
        DrawIntoTarget(frameWidth, frameHeight);
}

void FrameScaler::EndFrame()
{
    if (!scaling)
        return;
    scaling = false;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(outerFramebuffer));
    // The bars: the whole window black, then the frame over it. The game's own
    // clear colour is put back afterwards.
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear takes no notice of the viewport, so the bars are covered whatever viewport the frame
    // left set.
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    CopyBack(frameWidth, frameHeight, Fit(frameWidth, frameHeight, windowWidth, windowHeight));
}

// A scale whose width rounds to the full frame or more draws directly, and so does one whose width
// or height rounds to zero or below. An 800 x 600 frame at 0.75 goes into 600 x 450.
void FrameScaler::BeginScene(float scale)
{
    scene = ScaledScene(frameWidth, frameHeight, scale);
    scaling = scene.width < frameWidth && scene.width > 0 && scene.height > 0;
    if (scaling)
        DrawIntoTarget(scene.width, scene.height);
}

void FrameScaler::EndScene()
{
    if (!scaling)
        return;
    scaling = false;
    CopyBack(scene.width, scene.height, Box{0, 0, frameWidth, frameHeight});
}

void FrameScaler::DrawIntoTarget(int width, int height)
{
    // Read before MakeTarget, which leaves its own framebuffer bound; that one would otherwise be
    // remembered as the outer one.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outerFramebuffer);
    if (framebuffer == 0)
        MakeTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void FrameScaler::CopyBack(int width, int height, const Box& into)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The target must stop being the draw framebuffer before DrawCopy samples its colour texture,
    // since GL leaves reading a texture while drawing into it undefined.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(outerFramebuffer));
    if (into.width > 0 && into.height > 0) {
        if (copyProgram != 0)
            DrawCopy(width, height, into);
        else
            glBlitFramebuffer(0, 0, width, height, into.x, into.y, into.x + into.width, into.y + into.height,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outerFramebuffer));
    // What is drawn next (the on-screen text, or the next frame straight into
    // a window of the frame's size) covers the whole frame.
    glViewport(0, 0, frameWidth, frameHeight);
}

void FrameScaler::DrawCopy(int width, int height, const Box& into)
{
    glViewport(into.x, into.y, into.width, into.height);
    CurrentGLState().UseProgram(copyProgram);
    const float w = static_cast<float>(frameWidth), h = static_cast<float>(frameHeight);
    // Coordinates are shares of the whole target. For a 600 x 450 scene in an 800 x 600 target the
    // extent is 0.75 by 0.75, and s is held between 0.5 / 800 = 0.000625 and 599.5 / 800 =
    // 0.749375.
    glUniform2f(sourceExtentAt, static_cast<float>(width) / w, static_cast<float>(height) / h);
    glUniform4f(sourceLimitsAt, 0.5f / w, 0.5f / h, (static_cast<float>(width) - 0.5f) / w,
                (static_cast<float>(height) - 0.5f) / h);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour);
    glBindSampler(0, 0); // the texture's own filtering, not a sampler another draw left on the unit
    // The array has no attributes, but a core profile needs one bound to draw.
    CurrentGLState().BindVertexArray(copyVertexArray);
    CurrentGLState().Apply(DrawState::Copied());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void FrameScaler::MakeCopyProgram()
{
    const GLuint vertex = CompiledStage(GL_VERTEX_SHADER, kCopyVertex);
    const GLuint fragment = CompiledStage(GL_FRAGMENT_SHADER, kCopyFragment);
    GLint linked = GL_FALSE;
    if (vertex != 0 && fragment != 0) {
        copyProgram = glCreateProgram();
        glAttachShader(copyProgram, vertex);
        glAttachShader(copyProgram, fragment);
        glLinkProgram(copyProgram);
        glGetProgramiv(copyProgram, GL_LINK_STATUS, &linked);
    }
    // GL ignores deleting name 0, so a failed stage needs no test here; an attached shader lives
    // on until its program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (linked != GL_TRUE) {
        std::fputs("the scaled frame's program did not build; the frame is copied with a blit\n", stderr);
        glDeleteProgram(copyProgram);
        copyProgram = 0;
        return;
    }
    sourceExtentAt = glGetUniformLocation(copyProgram, "sourceExtent");
    sourceLimitsAt = glGetUniformLocation(copyProgram, "sourceLimits");
    // Sets the sampler's unit without making the program current, so the state cache stays right.
    glProgramUniform1i(copyProgram, glGetUniformLocation(copyProgram, "frame"), 0);
    glGenVertexArrays(1, &copyVertexArray);
}

void FrameScaler::MakeTarget()
{
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // Sized to the frame and not remade: a new window size changes only the destination box.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, frameWidth, frameHeight);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    MakeCopyProgram();
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, frameWidth, frameHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
}
