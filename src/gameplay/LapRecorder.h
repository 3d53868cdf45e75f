#pragma once
// Records a lap as it is driven. Made as the lap starts (with what it starts
// from); after each update of the lap, CaptureFrame keeps the frame time the
// update used and the input snapshot it read, which is where every rule reads
// its input. The free view reads the mouse in the middle of the update, so the
// recorder stands in front of the cursor in use while it lives and notes what
// the update saw.
#include "gameplay/LapRecording.h"
#include "platform/Cursor.h"

class CameraController;
class PlayerController;

class LapRecorder {
public:
    explicit LapRecorder(const LapRecording::Start& start);
    ~LapRecorder(); // the cursor it stood in front of is in use again
    LapRecorder(const LapRecorder&) = delete;
    LapRecorder& operator=(const LapRecorder&) = delete;

    // What a lap starting now starts from: the game's random sequence, day or
    // night, and where the car's lamps, the view and the camera stand.
    static LapRecording::Start StartOf(bool isDay, const PlayerController& car, const CameraController& view);

    void CaptureFrame(float frameMs);
    const LapRecording& Lap() const { return lap; }

private:
    // Passes everything on to the cursor it replaced, noting what was read.
    class CursorTap : public platform::Cursor {
    public:
        glm::ivec2 GetPosition() const override;
        void SetPosition(glm::ivec2 position) override;
        platform::Cursor* inner = nullptr;
        mutable glm::ivec2 seen{400, 300};
    };

    LapRecording lap;
    CursorTap cursor;
};
