#pragma once
// The one desktop window with its OpenGL context, and the event queue that the
// main loop drains. SDL stays behind this header: callers see plain types.
#include "platform/KeyBindings.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The events the main loop distinguishes, named after what the game does with them.
enum class EventType {
    None,
    QuitMessage,   // posted by PostQuitMessage; ends the loop with `code`
    Destroy,       // the window was closed
    Resized,
    Activated,     // keyboard focus gained
    Deactivated,   // keyboard focus lost
    KeyDown,
    Other
};

// The keys the window itself answers, by the command the player's keys (or a
// controller's button) give (KeyBindings); AltEnter: Enter with either Alt key
// held, the full-screen key no binding moves.
enum class KeyCode { Other, Escape, Sound, FullScreen, Screenshot, AltEnter };

// The window's key for a command action; Other for any other action or none.
KeyCode CommandKeyCode(std::optional<KeyBindings::Action> action);

struct Event {
    EventType type = EventType::None;
    KeyCode key = KeyCode::Other;
    bool repeat = false;
    int code = 0;
};

// The queue of window events; the desktop's by default, a script in tests.
class EventQueue {
public:
    virtual ~EventQueue() = default;
    // Takes one event without waiting; false when none is waiting.
    virtual bool Poll(Event& event) = 0;
    virtual void PostQuit(int code) = 0;
};

EventQueue& GetEventQueue();
void SetEventQueue(EventQueue* queue); // nullptr restores the desktop queue

inline void PostQuitMessage(int code) { GetEventQueue().PostQuit(code); }

struct GLRequest {
    int major = 4;
    int minor = 3;
    bool core = true;
    int depthBits = 24;
    int stencilBits = 8;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window (client area width x height at x, y), shown and
    // resizable, with the pixel format of `request`, and then tries to make the
    // context current.
    bool Open(const std::string& title, int x, int y, int width, int height, const GLRequest& request);
    bool HasWindow() const;
    bool HasContext() const;
    // The drawable size in pixels, whatever the window has been resized to.
    void ClientSize(int& width, int& height) const;
    // Between a window and full screen on the desktop's own display mode (the
    // display's resolution is never changed).
    void ToggleFullScreen();
    bool IsFullScreen() const;
    void Swap();
    // The swap interval of the current context (0 unpaced, 1 paced, -1 adaptive); false when refused.
    bool SetSwapInterval(int interval);
    void ReleaseContext();
    void Close();
    // Gives the window the keyboard focus and hides the cursor over it.
    void TakeFocus();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// A hidden window with a default context, current while it exists: the place
// where the GL entry points are loaded once, before the real window is made.
class LoaderContext {
public:
    LoaderContext();
    ~LoaderContext();
    bool Valid() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The video system must be up before any window, dialog or key query. Game
// controllers start with it (the game goes on without them if they cannot).
bool InitVideo();

} // namespace platform
