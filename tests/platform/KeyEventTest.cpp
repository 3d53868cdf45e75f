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
        {"right Alt+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, false, KeyCode::AltEnter, std::nullopt},
        {"Enter repeating", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, true, KeyCode::Other, std::nullopt},
        {"P", SDLK_p, SDL_SCANCODE_P, KMOD_NONE, false, KeyCode::Other, Key::P},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, KeyCode::Escape, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetKeyboard(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = c.repeat ? 1 : 0;
        e.key.keysym.sym = c.sym;
        e.key.keysym.scancode = c.place;
        e.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

        platform::Event event;
        ASSERT_TRUE(platform::GetEventQueue().Poll(event));
        EXPECT_EQ(event.type, platform::EventType::KeyDown);
        EXPECT_EQ(event.key, c.event);
        platform::NextInputFrame();
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            EXPECT_EQ(platform::TakeKeyPress(static_cast<Key>(k)), c.key == static_cast<Key>(k)) << "key " << k;
    }
    platform::SetKeyboard(nullptr);
}
