#pragma once
// The game's one window and its OpenGL 4.3 core context. The GL entry points are
// loaded once through a throw-away context first, because GLEW needs a current
// context to load them; then the real window and context are made.
#include "platform/Window.h"

#include <memory>
#include <string>

struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class OpenGLWindow {
public:
    // Loads the GL entry points once per process; true when they are loaded.
    bool InitGLEW();
    // Opens the 800 x 600 window and tries to make its 4.3 core context current;
    // reports (and leaves `HasContext` false) when that version is not available.
    void Create(std::string title);
    void SwapBuffers();
    void UpdateClientRect();
    bool HasWindow() const { return window != nullptr && window->HasWindow(); }
    bool HasContext() const { return window != nullptr && window->HasContext(); }
    // Releases the context and the window (the end of a run).
    void Release();

    ClientRect clientRect;
    std::string className;

    static constexpr int requestedMajor = 4;
    static constexpr int requestedMinor = 3;

private:
    std::unique_ptr<platform::Window> window;
};
