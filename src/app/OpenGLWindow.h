#pragma once
// The game's one window and its OpenGL 4.3 core context. The GL entry points are
// loaded once through a throw-away context first, because GLEW needs a current
// context to load them; then the real window and context are made.
#include "platform/Window.h"
#include "render/FrameScaler.h"
#include "render/FramePicture.h"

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
    // Before a frame is drawn: a window resized away from the frame's size gets
    // the frame scaled into it at the swap (see FrameScaler).
    void BeginFrame();
    // Shows the frame: scaled into the window when BeginFrame said so, then
    // swapped. With `shown`, the picture as it goes to the screen (window
    // size, bars included) is copied there first.
    void SwapBuffers(FramePicture* shown = nullptr);
    // F11 and Alt+Enter: between the window and full screen.
    void ToggleFullScreen();
    bool IsFullScreen() const { return window != nullptr && window->IsFullScreen(); }
    // Paces the swaps to the display's refresh as far as the driver allows; the
    // game asks for it, the benchmark and the soak (which measure unpaced
    // frames) do not. Returns the interval in effect.
    int PaceSwapsToDisplay();
    bool HasWindow() const { return window != nullptr && window->HasWindow(); }
    bool HasContext() const { return window != nullptr && window->HasContext(); }
    // Releases the context and the window (the end of a run).
    void Release();

    // The game's frame: its projections and text positions are made for this
    // size whatever size the window has (the frame is scaled to the window).
    ClientRect clientRect{0, 0, kFrameWidth, kFrameHeight};
    std::string className;

    static constexpr int kFrameWidth = 800;
    static constexpr int kFrameHeight = 600;
    static constexpr int requestedMajor = 4;
    static constexpr int requestedMinor = 3;

private:
    std::unique_ptr<platform::Window> window;
    // Made with the context, deleted before it.
    std::unique_ptr<FrameScaler> scaler;
};
