// Key-down events from SDL as the window's queue hands them on: the event the
// main loop sees, and the game key it notes for the next frame. Enter counts
// with either Enter key, but never with Alt, which makes it the full-screen key.
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <optional>

using platform::Key;
using platform::KeyCode;

namespace {

// A key going down as SDL reports it, taken off the window's queue.
platform::Event KeyDownEvent(SDL_Keycode sym, SDL_Scancode place, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    platform::SetKeyboard(nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = place;
    e.key.keysym.mod = mod;
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    platform::Event event;
    EXPECT_TRUE(platform::GetEventQueue().Poll(event));
    return event;
}

} // namespace

TEST(KeyEvents, EachKeyDownGivesItsEventAndItsGameKey)
{
    // Controllers bring SDL's event queue up without a window.
    ASSERT_TRUE(platform::InitGamepads()) << SDL_GetError();
    struct Case {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode place;
        Uint16 mod;
        bool repeat;
        KeyCode event;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, false, KeyCode::Other, Key::Enter},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, false, KeyCode::Other, Key::Enter},
        {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, false, KeyCode::AltEnter, std::nullopt},
        {"right Alt+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, false, KeyCode::AltEnter,
         std::nullopt},
        {"Enter repeating", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, true, KeyCode::Other, std::nullopt},
        {"P", SDLK_p, SDL_SCANCODE_P, KMOD_NONE, false, KeyCode::Other, Key::P},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, KeyCode::Escape, std::nullopt},
        {"1", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, false, KeyCode::Sound, std::nullopt},
        {"F1 repeating", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, true, KeyCode::Sound, std::nullopt},
        {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, false, KeyCode::FullScreen, std::nullopt},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, false, KeyCode::Screenshot, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Event event = KeyDownEvent(c.sym, c.place, c.mod, c.repeat);
        EXPECT_EQ(event.type, platform::EventType::KeyDown);
        EXPECT_EQ(event.key, c.event);
        platform::NextInputFrame();
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            EXPECT_EQ(platform::TakeKeyPress(static_cast<Key>(k)), c.key == static_cast<Key>(k)) << "key " << k;
    }
    platform::SetKeyboard(nullptr);
}

// The window's commands come from the keys in force: bound elsewhere, their
// own keys are free for the action that took them.
TEST(KeyEvents, TheWindowsCommandsFollowTheBindings)
{
    ASSERT_TRUE(platform::InitGamepads()) << SDL_GetError();
    platform::KeyBindings bindings;
    bindings.Bind(platform::KeyBindings::Action::FullScreen, {SDL_SCANCODE_G, 0});
    bindings.Bind(platform::KeyBindings::Action::Lamps, {SDL_SCANCODE_F11, 0});
    platform::SetKeyBindings(bindings);
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode place;
        KeyCode event;
        std::optional<Key> key;
    };
    for (const Case& c : {Case{SDLK_g, SDL_SCANCODE_G, KeyCode::FullScreen, std::nullopt},
                          Case{SDLK_F11, SDL_SCANCODE_F11, KeyCode::Other, Key::F}}) {
        SCOPED_TRACE(c.sym);
        EXPECT_EQ(KeyDownEvent(c.sym, c.place).key, c.event);
        platform::NextInputFrame();
        EXPECT_EQ(platform::CurrentInput().placePressed, c.place) << "the place, for the controls page";
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            EXPECT_EQ(platform::TakeKeyPress(static_cast<Key>(k)), c.key == static_cast<Key>(k)) << "key " << k;
    }
    platform::SetKeyBindings({});
    platform::SetKeyboard(nullptr);
}
