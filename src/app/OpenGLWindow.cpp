#include "app/OpenGLWindow.h"

#include "platform/MessageBox.h"
#include "platform/SwapInterval.h"
#include "render/GLStateCache.h"

#include <GL/glew.h>

#include <cstdio>

namespace {
bool loaderReady = false;
bool loaderResult = false;
}

bool OpenGLWindow::InitGLEW()
{
    if (loaderReady)
        return loaderResult;
    platform::LoaderContext loader;
    // Debian's GLEW is a GLX build; without glewExperimental it skips the entry
    // points of core contexts. Its extension flags are then not trustworthy, so
    // the game checks versions, never GLEW_ARB_* flags.
    glewExperimental = GL_TRUE;
    // Without a context the platform has said why on standard error; GLEW's
    // failure and its box follow as they always have.
    const GLenum status = loader.Valid() ? glewInit() : GLenum{GLEW_ERROR_NO_GL_VERSION};
    const bool ok = status == GLEW_OK;
    if (!ok) {
        // The box says only that it failed; GLEW's reason is for whoever reads the log.
        std::fprintf(stderr, "glewInit: %s\n", reinterpret_cast<const char*>(glewGetErrorString(status)));
        platform::ShowMessageBox("Fatal Error", "Couldn't initialize GLEW!", platform::MessageIcon::Error);
    }
    loaderReady = true;
    loaderResult = ok;
    return ok;
}

void OpenGLWindow::Create(std::string title)
{
    window = std::make_unique<platform::Window>();
    platform::GLRequest request;
    request.major = requestedMajor;
    request.minor = requestedMinor;
    window->Open(title, 0, 0, kFrameWidth, kFrameHeight, request);
    if (window->HasWindow() && !window->HasContext()) {
        char text[256];
        char caption[256];
        std::snprintf(text, sizeof text,
                      "OpenGL %d.%d is not supported! Please download latest GPU drivers and check your graphics card capability!",
                      requestedMajor, requestedMinor);
        std::snprintf(caption, sizeof caption, "OpenGL %d.%d Not Supported", requestedMajor, requestedMinor);
        platform::ShowMessageBox(caption, text, platform::MessageIcon::Information);
    }
    clientRect = ClientRect{0, 0, kFrameWidth, kFrameHeight};
    window->TakeFocus();
    if (window->HasContext()) {
        while (glGetError() != GL_NO_ERROR) {} // glewInit's leftovers belong to nobody
        CurrentGLState().Forget(); // a new context starts from GL's defaults
        scaler = std::make_unique<FrameScaler>(kFrameWidth, kFrameHeight);
    }
}

void OpenGLWindow::BeginFrame()
{
    if (!scaler)
        return;
    int width = 0, height = 0;
    window->ClientSize(width, height);
    scaler->BeginFrame(width, height);
}

void OpenGLWindow::ToggleFullScreen()
{
    if (window)
        window->ToggleFullScreen();
}

void OpenGLWindow::SwapBuffers(FramePicture* shown)
{
    if (scaler)
        scaler->EndFrame();
    if (shown && window) {
        int width = 0, height = 0;
        window->ClientSize(width, height);
        *shown = FramePicture::ReadBack(width, height);
    }
    if (window)
        window->Swap();
}

int OpenGLWindow::PaceSwapsToDisplay()
{
    if (!window)
        return 0;
    return platform::RequestPacedSwaps([this](int interval) { return window->SetSwapInterval(interval); });
}

void OpenGLWindow::Release()
{
    scaler.reset();
    if (window)
        window->Close();
    window.reset();
    CurrentGLState().Forget();
}
