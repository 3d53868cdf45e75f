#pragma once
// Stand-ins for the platform services: scripted keys, game controller, cursor,
// clock and random draws, and a recorder of message boxes. Each installs itself for its lifetime.
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/RandomSource.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// Keys held until released, and taps: a press and release both over before the
// next frame begins. The game sees them at its next platform::NextInputFrame.
class ScriptedKeyboard : public platform::Keyboard {
public:
    ScriptedKeyboard() { platform::SetKeyboard(this); }
    ~ScriptedKeyboard() override { platform::SetKeyboard(nullptr); }
    bool IsDown(platform::Key key) const override { return held.count(key) != 0; }
    platform::KeyBits TakePresses() override
    {
        const platform::KeyBits taken = taps;
        taps = 0;
        return taken;
    }
    void Press(platform::Key key) { held.insert(key); }
    void Release(platform::Key key) { held.erase(key); }
    void ReleaseAll() { held.clear(); }
    void Tap(platform::Key key) { taps |= platform::KeyBit(key); }
    std::set<platform::Key> held;
    platform::KeyBits taps = 0;
};

// A game controller: buttons held (as the keys they stand for), taps, and the
// two sticks' deflections.
class ScriptedGamepad : public platform::Gamepad {
public:
    ScriptedGamepad() { platform::SetGamepad(this); }
    ~ScriptedGamepad() override { platform::SetGamepad(nullptr); }
    platform::KeyBits Held() const override { return held; }
    platform::KeyBits TakePresses() override
    {
        const platform::KeyBits taken = taps;
        taps = 0;
        return taken;
    }
    platform::Stick Move() const override { return move; }
    platform::Stick Look() const override { return look; }
    platform::KeyBits held = 0;
    platform::KeyBits taps = 0;
    platform::Stick move;
    platform::Stick look;
};

class ScriptedCursor : public platform::Cursor {
public:
    ScriptedCursor() { platform::SetCursor(this); }
    ~ScriptedCursor() override { platform::SetCursor(nullptr); }
    glm::ivec2 GetPosition() const override { return position; }
    void SetPosition(glm::ivec2 p) override { position = p; ++moves; }
    glm::ivec2 position{400, 300};
    int moves = 0;
};

// Counter in microseconds; Advance moves time on, Sleep advances it too, and
// every read of the counter moves it on by `stepPerRead` microseconds.
class FakeClock : public platform::Clock {
public:
    FakeClock() { platform::SetClock(this); }
    ~FakeClock() override { platform::SetClock(nullptr); }
    int64_t Counter() const override
    {
        const int64_t value = now;
        now += stepPerRead;
        return value;
    }
    int64_t Frequency() const override { return 1000000; }
    void Sleep(unsigned ms) override { now += static_cast<int64_t>(ms) * 1000; slept += ms; }
    void AdvanceMs(double ms) { now += static_cast<int64_t>(ms * 1000.0); }
    mutable int64_t now = 1000000;
    int64_t stepPerRead = 0;
    unsigned slept = 0;
};

// Hands out the given draws in order, then repeats the last one.
class ScriptedRandom : public platform::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> d = {}) : draws(d.begin(), d.end()) { platform::SetRandom(this); }
    ~ScriptedRandom() override { platform::SetRandom(nullptr); }
    int Next() override
    {
        ++taken;
        if (draws.empty())
            return last;
        last = draws.front();
        draws.pop_front();
        return last;
    }
    std::deque<int> draws;
    int last = 0;
    int taken = 0;
};

struct RecordedMessage {
    std::string caption, text;
    platform::MessageIcon icon;
};

class MessageRecorder : public platform::MessageSink {
public:
    MessageRecorder() { platform::SetMessageSink(this); }
    ~MessageRecorder() override { platform::SetMessageSink(nullptr); }
    void Show(const std::string& caption, const std::string& text, platform::MessageIcon icon) override
    {
        messages.push_back({caption, text, icon});
    }
    std::vector<RecordedMessage> messages;
};

} // namespace testsupport

#include "platform/Window.h"

namespace testsupport {

// A window-event queue that hands out a script: each entry is an event, or an
// empty poll (EventType::None) on which the loop runs a frame or sleeps. When
// the script is used up it posts the quit message with code `finalCode`.
class ScriptedEventQueue : public platform::EventQueue {
public:
    explicit ScriptedEventQueue(std::vector<platform::Event> s = {}) : script(s.begin(), s.end())
    {
        platform::SetEventQueue(this);
    }
    ~ScriptedEventQueue() override { platform::SetEventQueue(nullptr); }
    bool Poll(platform::Event& event) override
    {
        if (!posted.empty()) {
            event = posted.front();
            posted.pop_front();
            return true;
        }
        if (script.empty()) {
            event = platform::Event{platform::EventType::QuitMessage, platform::KeyCode::Other, false, finalCode};
            return true;
        }
        event = script.front();
        script.pop_front();
        return event.type != platform::EventType::None;
    }
    void PostQuit(int code) override
    {
        posted.push_back(platform::Event{platform::EventType::QuitMessage, platform::KeyCode::Other, false, code});
    }
    std::deque<platform::Event> script;
    std::deque<platform::Event> posted;
    int finalCode = 99;
};

inline platform::Event Idle() { return platform::Event{}; }
inline platform::Event Of(platform::EventType type) { return platform::Event{type, platform::KeyCode::Other, false, 0}; }
inline platform::Event KeyDown(platform::KeyCode key, bool repeat = false)
{
    return platform::Event{platform::EventType::KeyDown, key, repeat, 0};
}

} // namespace testsupport
