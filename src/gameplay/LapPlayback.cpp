#include "gameplay/LapPlayback.h"

#include "gameplay/CameraController.h"
#include "gameplay/PlayerController.h"
#include "render/Camera.h"

#include <utility>

LapPlayback::LapPlayback(LapRecording recorded)
    : lap(std::move(recorded)),
      random(lap.start.rainSeed),
      savedKeyboard(&platform::GetKeyboard()),
      savedGamepad(&platform::GetGamepad()),
      savedCursor(&platform::GetCursor()),
      savedRandom(&platform::GetRandom())
{
    platform::SetGamepad(&pad);
    platform::SetCursor(&mouse);
    platform::SetRandom(&random);
    platform::SetKeyboard(&keys);
    // The input as it stood before the first frame: what that frame holds
    // without having pressed it was held already, so it is not pressed again.
    if (!lap.frames.empty())
        current.held = lap.frames[0].held & ~lap.frames[0].pressed & ~LapRecording::kMenuKeys;
    keys.taken = true;
    platform::NextInputFrame();
}

bool LapPlayback::PlayerAsks(platform::Key key)
{
    const platform::KeyBits presses = savedKeyboard->TakePresses() | savedGamepad->TakePresses();
    return ((presses | savedGamepad->Held()) & platform::KeyBit(key)) != 0 || savedKeyboard->IsDown(key);
}

LapPlayback::~LapPlayback()
{
    platform::SetKeyboard(savedKeyboard);
    platform::SetGamepad(savedGamepad);
    platform::SetCursor(savedCursor);
    platform::SetRandom(savedRandom);
}

void LapPlayback::PutInPlace(PlayerController& car, CameraController& view) const
{
    const LapRecording::Start& s = lap.start;
    for (SpotLight* lamp : {car.leftLamp.get(), car.rightLamp.get()}) {
        if (lamp)
            lamp->isOn = s.lampsOn ? 1 : 0;
    }
    view.SelectView(s.viewIndex);
    view.smoothedPosition = s.glide;
    if (view.camera) {
        view.camera->position = s.eye;
        view.camera->viewPoint = s.viewPoint;
        view.camera->upVector = s.up;
    }
}

std::optional<float> LapPlayback::NextFrame()
{
    if (next >= lap.frames.size()) {
        // The lap is over: whatever its last frame held is let go, so that
        // nothing the lap did carries on into the end screen.
        current = LapRecording::Frame{};
        keys.taken = true;
        return std::nullopt;
    }
    current = lap.frames[next++];
    // Laps kept by older games may hold the pause's keys; the race never reads
    // them, and nothing a recording holds may reach the menu.
    current.held &= ~LapRecording::kMenuKeys;
    current.pressed &= ~LapRecording::kMenuKeys;
    keys.taken = false;
    return current.frameMs;
}

platform::KeyBits LapPlayback::Keys::TakePresses()
{
    if (taken)
        return 0;
    taken = true;
    return frame.pressed;
}
