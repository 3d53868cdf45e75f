/*
 * Sets up one OpenGL context for the whole test process and gives tests the tools to draw in it
 * and check the result. The context is made on the first request, and its outcome is kept in
 * file-level state that later requests read. The fixture asks for it around each test, so errors
 * left by one test are not charged to the next. Offscreen targets and the debug-error counter
 * issue GL calls as soon as they are constructed, so a context must be current before either is
 * made and until it is destroyed.
 */
#include "GLContext.h"

#include "platform/Window.h"
#include "render/GLStateCache.h"

#include <FreeImage.h>

#include <cstdio>
#include <memory>

namespace testsupport {
namespace {

std::unique_ptr<platform::Window> window;
bool tried = false;
// Empty means the context is usable; it is meaningful only once `tried` is set.
std::string failure;

void GLAPIENTRY OnDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void* user)
{
    if (type != GL_DEBUG_TYPE_ERROR)
        return;
    // `user` is the GLDebugErrors that registered itself. Only the first error's text is kept,
    // while `count` goes on rising.
    auto* errors = static_cast<GLDebugErrors*>(const_cast<void*>(user));
    if (errors->count++ == 0)
        errors->first = message;
}

} // namespace

bool EnsureGLContext(std::string* why)
{
    if (!tried) {
        // Set before the attempt, so a failure is remembered and not retried by every test.
        tried = true;
        {
            // The loader context lives only for this block: GLEW needs a current context to look
            // up its functions, and the real window is opened after it is gone.
            platform::LoaderContext loader;
            if (!loader.Valid()) {
                failure = "no GL context for the loader (is there an X display?)";
            } else {
                glewExperimental = GL_TRUE;
                const GLenum status = glewInit();
                if (status != GLEW_OK)
                    failure = std::string("glewInit failed: ") + reinterpret_cast<const char*>(glewGetErrorString(status));
            }
        }
        if (failure.empty()) {
            window = std::make_unique<platform::Window>();
            if (!window->Open("rainlap tests", 0, 0, 64, 64, platform::GLRequest{}) || !window->HasContext())
                failure = "no OpenGL 4.3 core context";
        }
        // glewInit may leave a GL error behind; later checks start clean.
        if (failure.empty()) {
            while (glGetError() != GL_NO_ERROR) {}
        }
    }
    if (why)
        *why = failure;
    return failure.empty();
}

void GLTest::SetUp()
{
    std::string why;
    ASSERT_TRUE(EnsureGLContext(&why)) << why;
    while (glGetError() != GL_NO_ERROR) {}
    // Tests set GL state themselves, past the cache the game's draws go through.
    CurrentGLState().Forget();
}

void GLTest::TearDown()
{
    // GoogleTest runs TearDown even when SetUp failed, so GL is touched only if there is a
    // context.
    if (EnsureGLContext()) {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glUseProgram(0);
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE0);
    }
}

// Leaves the framebuffer bound and the viewport set to its size, so drawing goes to it straight
// away.
OffscreenTarget::OffscreenTarget(int w, int h) : width(w), height(h)
{
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glViewport(0, 0, w, h);
}

OffscreenTarget::~OffscreenTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
}

// Four bytes a pixel, bottom row first: a 64 by 64 target gives 16384 bytes.
std::vector<uint8_t> OffscreenTarget::ReadPixels() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

bool OffscreenTarget::SavePng(const std::string& path) const
{
    const std::vector<uint8_t> pixels = ReadPixels();
    FIBITMAP* image = FreeImage_Allocate(width, height, 32);
    if (!image)
        return false;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, y); // FreeImage rows are bottom first too
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // FreeImage's channel order depends on the platform, hence the FI_RGBA indices in
            // place of a plain copy.
            row[x * 4 + FI_RGBA_RED] = p[0];
            row[x * 4 + FI_RGBA_GREEN] = p[1];
            row[x * 4 + FI_RGBA_BLUE] = p[2];
            row[x * 4 + FI_RGBA_ALPHA] = p[3];
        }
    }
    const bool ok = FreeImage_Save(FIF_PNG, image, path.c_str(), 0) != 0;
    FreeImage_Unload(image);
    return ok;
}

GLDebugErrors::GLDebugErrors()
{
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output runs the callback inside the failing call, so `count` is already up to
    // date when `hears` is set.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(OnDebugMessage, this);
    glEnable(GL_TEXTURE_2D); // not a core-profile capability
    hears = count == 1;
    while (glGetError() != GL_NO_ERROR) {
    }
    // The deliberate error above must not count against the run.
    count = 0;
    first.clear();
}

GLDebugErrors::~GLDebugErrors()
{
    // The callback holds a pointer to this object, so it is removed before the object goes.
    glDebugMessageCallback(nullptr, nullptr);
    glDisable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDisable(GL_DEBUG_OUTPUT);
}

} // namespace testsupport
