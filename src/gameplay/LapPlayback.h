#pragma once
// Plays a recorded lap back through the seams the game reads: while it lives it
// is the keyboard, the game controller, the mouse and the random source, and
// each NextFrame makes them answer as they did in that frame of the lap and
// gives the frame time to run the update with. The rules cannot tell it from a
// player. Made as the lap starts (its random source starts where the lap's did);
// the seams it replaced are in use again once it is gone.
#include "gameplay/LapRecording.h"
#include "platform/Cursor.h"
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/RandomSource.h"

#include <cstddef>
#include <optional>

class CameraController;
class PlayerController;

class LapPlayback {
public:
    explicit LapPlayback(LapRecording lap);
    ~LapPlayback();
    LapPlayback(const LapPlayback&) = delete;
    LapPlayback& operator=(const LapPlayback&) = delete;

    // Puts the car's lamps, the view and the camera as they were when the lap
    // started. Day or night (Lap().start.isDay) is the caller's to set.
    void PutInPlace(PlayerController& car, CameraController& view) const;

    // The next frame's time, its input now answering; nothing once every frame
    // has been played, and from then on nothing is held or moved.
    std::optional<float> NextFrame();

    const LapRecording& Lap() const { return lap; }
    // Whether the player, on the keyboard or controller the lap stands in for,
    // holds `key` or pressed it since the last call: what they do reaches the
    // game no other way while the lap plays. Takes their presses, so none are
    // left waiting for when it ends.
    bool PlayerAsks(platform::Key key);

private:
    class Keys : public platform::Keyboard {
    public:
        explicit Keys(const LapRecording::Frame& f) : frame(f) {}
        bool IsDown(platform::Key key) const override { return (frame.held & platform::KeyBit(key)) != 0; }
        platform::KeyBits TakePresses() override;
        const LapRecording::Frame& frame;
        bool taken = false;
    };
    // The lap's buttons are already among its keys; only the sticks come from here.
    class Pad : public platform::Gamepad {
    public:
        explicit Pad(const LapRecording::Frame& f) : frame(f) {}
        platform::KeyBits Held() const override { return 0; }
        platform::Stick Move() const override { return frame.move; }
        platform::Stick Look() const override { return frame.look; }
        const LapRecording::Frame& frame;
    };
    class Mouse : public platform::Cursor {
    public:
        explicit Mouse(const LapRecording::Frame& f) : frame(f) {}
        glm::ivec2 GetPosition() const override { return frame.cursor; }
        void SetPosition(glm::ivec2) override {}
        const LapRecording::Frame& frame;
    };

    LapRecording lap;
    std::size_t next = 0;
    LapRecording::Frame current;
    Keys keys{current};
    Pad pad{current};
    Mouse mouse{current};
    platform::Lcg15 random;
    platform::Keyboard* savedKeyboard;
    platform::Gamepad* savedGamepad;
    platform::Cursor* savedCursor;
    platform::RandomSource* savedRandom;
};
