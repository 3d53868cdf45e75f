#pragma once
// Records a lap as it is driven. Made as the lap starts (with what it starts
// from); after each update of the lap, CaptureFrame keeps the frame time the
// update used and the input snapshot it read, which is where every rule reads
// its input. The free view reads the mouse in the middle of the update, so
// while a Watch lives (around one update) the recorder stands in front of the
// cursor in use and notes what the update saw. The cursor is borrowed only for
// that span: a recorder that outlives whoever owns the cursor is harmless.
#include "gameplay/LapRecording.h"
#include "platform/Cursor.h"

#include <cstddef>

class CameraController;
class PlayerController;

class LapRecorder {
public:
    // Room for `expectedFrames` is made at once, so that a lap of up to that
    // many frames records without allocating.
    explicit LapRecorder(const LapRecording::Start& start, std::size_t expectedFrames = 0);
    LapRecorder(const LapRecorder&) = delete;
    LapRecorder& operator=(const LapRecorder&) = delete;

    // What a lap starting now starts from: the game's random sequence, day or
    // night, and where the car's lamps, the view and the camera stand.
    static LapRecording::Start StartOf(bool isDay, const PlayerController& car, const CameraController& view);

    // The recorder in front of the cursor in use for as long as it lives; the
    // cursor it replaced is in use again after.
    class Watch {
    public:
        explicit Watch(LapRecorder& recorder);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        LapRecorder& recorder;
    };

    void CaptureFrame(float frameMs);
    const LapRecording& Lap() const { return lap; }
    // The lap recorded so far, handed over; the recorder is left empty.
    LapRecording TakeLap();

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
