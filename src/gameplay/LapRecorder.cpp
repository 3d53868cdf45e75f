/*
 * Builds a lap recording from the input snapshot of each frame. While a Watch lives, the
 * recorder's tap stands in for the cursor, passes calls through and remembers the last position
 * read. CaptureFrame stores that position, so it belongs after the frame's mouse reads.
 */
#include "gameplay/LapRecorder.h"

#include "gameplay/CameraController.h"
#include "gameplay/PlayerController.h"
#include "platform/Keyboard.h"
#include "platform/RandomSource.h"
#include "render/Camera.h"

#include <utility>

namespace {

// Where the free view rests the mouse: a frame that did not read it saw it here.
constexpr glm::ivec2 kRest{400, 300};

} // namespace

LapRecorder::LapRecorder(const LapRecording::Start& start, std::size_t expectedFrames)
{
    lap.start = start;
    lap.frames.reserve(expectedFrames);
}

// One watch at a time per recorder: a second would make the tap its own inner cursor, and
// GetPosition would call itself without end.
LapRecorder::Watch::Watch(LapRecorder& r) : recorder(r)
{
    recorder.cursor.inner = &platform::GetCursor();
    platform::SetCursor(&recorder.cursor);
}

LapRecorder::Watch::~Watch()
{
    platform::SetCursor(recorder.cursor.inner);
    recorder.cursor.inner = nullptr;
}

LapRecording::Start LapRecorder::StartOf(bool isDay, const PlayerController& car, const CameraController& view)
{
    LapRecording::Start start;
    // Playback seeds its random source from this state, so take it before the lap draws a number.
    start.rainSeed = platform::DefaultRandom().State();
    start.isDay = isDay;
    start.lampsOn = car.leftLamp && car.leftLamp->isOn >= 1;
    start.viewIndex = view.viewIndex;
    if (view.camera) {
        start.eye = view.camera->position;
        start.viewPoint = view.camera->viewPoint;
        start.up = view.camera->upVector;
    }
    start.glide = view.smoothedPosition;
    return start;
}

void LapRecorder::CaptureFrame(float frameMs)
{
    const platform::InputSnapshot& input = platform::CurrentInput();
    LapRecording::Frame frame;
    frame.frameMs = frameMs;
    frame.held = input.held & ~LapRecording::kMenuKeys;
    frame.pressed = input.pressed & ~LapRecording::kMenuKeys;
    frame.move = input.move;
    frame.look = input.look;
    frame.cursor = cursor.seen;
    cursor.seen = kRest;
    lap.frames.push_back(frame);
}

LapRecording LapRecorder::TakeLap()
{
    LapRecording taken = std::move(lap);
    // A moved-from lap has no promised contents, so a fresh one replaces it, keeping the same
    // start.
    lap = LapRecording{};
    lap.start = taken.start;
    return taken;
}

glm::ivec2 LapRecorder::CursorTap::GetPosition() const
{
    seen = inner->GetPosition();
    return seen;
}

void LapRecorder::CursorTap::SetPosition(glm::ivec2 position) { inner->SetPosition(position); }
