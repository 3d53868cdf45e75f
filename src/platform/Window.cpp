#include "platform/Window.h"

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

Uint32 quitEventType = 0;

class DesktopQueue : public EventQueue {
public:
    bool Poll(Event& event) override
    {
        event = Event{};
        // Controllers deliver events without a window (the controller tests have none).
        if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0)
            return false;
        SDL_Event e;
        if (SDL_PollEvent(&e) == 0)
            return false;
        Translate(e, event);
        return true;
    }

    void PostQuit(int code) override
    {
        if (quitEventType == 0)
            quitEventType = SDL_RegisterEvents(1);
        SDL_Event e{};
        e.type = quitEventType;
        e.user.code = code;
        SDL_PushEvent(&e);
    }

private:
    static void Translate(const SDL_Event& e, Event& event)
    {
        event.type = EventType::Other;
        if (TranslateGamepadEvent(e, event))
            return;
        if (quitEventType != 0 && e.type == quitEventType) {
            event.type = EventType::QuitMessage;
            event.code = e.user.code;
        } else if (e.type == SDL_QUIT) {
            event.type = EventType::Destroy;
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: event.type = EventType::Activated; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: event.type = EventType::Deactivated; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: event.type = EventType::Resized; break;
            case SDL_WINDOWEVENT_CLOSE: event.type = EventType::Destroy; break;
            default: break;
            }
        } else if (e.type == SDL_KEYDOWN) {
            event.type = EventType::KeyDown;
            event.repeat = e.key.repeat != 0;
            const SDL_Keysym& keysym = e.key.keysym;
            if (keysym.sym == SDLK_ESCAPE)
                event.key = KeyCode::Escape;
            else if ((keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT) != 0)
                event.key = KeyCode::AltEnter;
            else
                event.key = CommandKeyCode(CommandAt(keysym.sym, keysym.scancode));
            // Alt+Enter is the full-screen key, not Enter for the menu.
            if (!event.repeat && event.key != KeyCode::AltEnter)
                NoteKeyDown(e.key.keysym.sym, e.key.keysym.scancode);
        }
    }
};

DesktopQueue desktopQueue;
EventQueue* currentQueue = &desktopQueue;

} // namespace

KeyCode CommandKeyCode(std::optional<KeyBindings::Action> action)
{
    using Action = KeyBindings::Action;
    if (action == Action::Sound)
        return KeyCode::Sound;
    if (action == Action::FullScreen)
        return KeyCode::FullScreen;
    if (action == Action::Screenshot)
        return KeyCode::Screenshot;
    return KeyCode::Other;
}

EventQueue& GetEventQueue() { return *currentQueue; }
void SetEventQueue(EventQueue* queue) { currentQueue = queue ? queue : &desktopQueue; }

namespace {

// Where no display answers, SDL falls back to drivers that draw into memory
// only. The game's GL loader needs a window system, so those count as none.
bool DrawsNowhere(const char* driver)
{
    return driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
           SDL_strcmp(driver, "evdev") == 0;
}

// Why each window system SDL knows could not be used: SDL's own words, which
// are all a player has to go on.
std::string WindowSystemReasons()
{
    std::string reasons;
    for (const char* driver : {"x11", "wayland"}) {
        if (SDL_VideoInit(driver) == 0) {
            SDL_VideoQuit();
            continue;
        }
        reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    return reasons;
}

void ReportNoWindowSystem(const std::string& reason)
{
    std::fprintf(stderr,
                 "No window system could be reached (SDL: %s): check that DISPLAY or WAYLAND_DISPLAY is set "
                 "and names a running display.\n",
                 reason.c_str());
    std::fflush(stderr);
}

void ReportNoOpenGL()
{
    std::fprintf(stderr,
                 "The display offers no OpenGL (SDL: %s): check that Mesa's drivers (libgl1-mesa-dri) or the graphics "
                 "card's own are installed, and for X that the server has its GLX extension.\n",
                 SDL_GetError());
    std::fflush(stderr);
}

// Reported once, however often the game then asks again for a window.
bool videoUnavailable = false;

} // namespace

bool InitVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    if (videoUnavailable)
        return false;
    // Closing the window is the game's own decision (it quits with code 0), so
    // SDL must not turn signals into quit events behind its back.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Desktops put a window under its menu entry (icon and name in the task
    // bar) by the X11 class and the Wayland app id, which SDL would take from
    // the executable's name; both must be the menu entry's name. SDL 2.26
    // reads them from the environment only; one set by the player stands.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", RAINLAP_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", RAINLAP_APP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        videoUnavailable = true;
        ReportNoWindowSystem(SDL_GetError());
        return false;
    }
    // A driver named on purpose through SDL_VIDEODRIVER is the player's choice.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        const std::string fallback = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUnavailable = true;
        ReportNoWindowSystem(WindowSystemReasons() + "; only the \"" + fallback + "\" driver was left");
        return false;
    }
    InitGamepads();
    return true;
}

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

Window::Window() : impl(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int x, int y, int width, int height, const GLRequest& request)
{
    if (!InitVideo())
        return false;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        request.core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    impl->window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (impl->window == nullptr)
        return false;
    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context != nullptr && SDL_GL_MakeCurrent(impl->window, impl->context) != 0) {
        SDL_GL_DeleteContext(impl->context);
        impl->context = nullptr;
    }
    return true;
}

bool Window::HasWindow() const { return impl->window != nullptr; }
bool Window::HasContext() const { return impl->context != nullptr; }

void Window::ClientSize(int& width, int& height) const
{
    width = height = 0;
    if (impl->window != nullptr)
        SDL_GL_GetDrawableSize(impl->window, &width, &height);
}

void Window::ToggleFullScreen()
{
    if (impl->window != nullptr)
        SDL_SetWindowFullscreen(impl->window, IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::IsFullScreen() const
{
    return impl->window != nullptr &&
           (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::Swap()
{
    if (impl->window != nullptr)
        SDL_GL_SwapWindow(impl->window);
}

bool Window::SetSwapInterval(int interval)
{
    return impl->context != nullptr && SDL_GL_SetSwapInterval(interval) == 0;
}

void Window::ReleaseContext()
{
    if (impl->context == nullptr)
        return;
    SDL_GL_MakeCurrent(impl->window, nullptr);
    SDL_GL_DeleteContext(impl->context);
    impl->context = nullptr;
}

void Window::Close()
{
    ReleaseContext();
    if (impl->window != nullptr) {
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
    }
}

void Window::TakeFocus()
{
    if (impl->window == nullptr)
        return;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RaiseWindow(impl->window);
    // Without a window manager nobody hands out focus, so the window takes it.
    SDL_SetWindowInputFocus(impl->window);
}

struct LoaderContext::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

LoaderContext::LoaderContext() : impl(std::make_unique<Impl>())
{
    if (!InitVideo())
        return;
    SDL_GL_ResetAttributes();
    impl->window = SDL_CreateWindow("FAKE", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (impl->window == nullptr) {
        // A window for GL is the first thing asked of the display; when even
        // that fails, the display has no GL at all.
        ReportNoOpenGL();
        return;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    // The loader then finds no current context and reports its own failure;
    // SDL's reason is the only clue to why, so it goes to the log.
    if (impl->context != nullptr && SDL_GL_MakeCurrent(impl->window, impl->context) != 0)
        std::fprintf(stderr, "Loader context could not be made current: %s\n", SDL_GetError());
}

LoaderContext::~LoaderContext()
{
    if (impl->context != nullptr) {
        SDL_GL_MakeCurrent(impl->window, nullptr);
        SDL_GL_DeleteContext(impl->context);
    }
    if (impl->window != nullptr)
        SDL_DestroyWindow(impl->window);
}

bool LoaderContext::Valid() const { return impl->context != nullptr; }

} // namespace platform
