#include "render/FrameScaler.h"

#include "render/CurrentContext.h"

#include <algorithm>
#include <cmath>

FrameScaler::FrameScaler(int width, int height) : frameWidth(width), frameHeight(height) {}

FrameScaler::~FrameScaler()
{
    if (framebuffer == 0 || !HasCurrentGLContext())
        return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteRenderbuffers(1, &colour);
}

FrameScaler::Box FrameScaler::Fit(int frameW, int frameH, int windowW, int windowH)
{
    if (frameW <= 0 || frameH <= 0 || windowW <= 0 || windowH <= 0)
        return {};
    // Compared as cross products so equal shapes fit exactly, without rounding.
    Box box;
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
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    CopyBack(frameWidth, frameHeight, Fit(frameWidth, frameHeight, windowWidth, windowHeight));
}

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
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outerFramebuffer);
    if (framebuffer == 0)
        MakeTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void FrameScaler::CopyBack(int width, int height, const Box& into)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(outerFramebuffer));
    if (into.width > 0 && into.height > 0)
        glBlitFramebuffer(0, 0, width, height, into.x, into.y, into.x + into.width, into.y + into.height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outerFramebuffer));
    // What is drawn next (the on-screen text, or the next frame straight into
    // a window of the frame's size) covers the whole frame.
    glViewport(0, 0, frameWidth, frameHeight);
}

void FrameScaler::MakeTarget()
{
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frameWidth, frameHeight);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, frameWidth, frameHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
}
