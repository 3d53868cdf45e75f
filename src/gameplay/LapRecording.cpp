/*
 * Judges whether a recording could have come from a lap of this game and gives back the first
 * thing wrong as a short phrase. Problem checks the header values, then the start, then walks the
 * frames in order, handing each one the keys held in the frame before so that a hold can be
 * matched with its press. The recording is not changed, and an empty string is the only pass.
 */
#include "gameplay/LapRecording.h"

#include "gameplay/CameraController.h"
#include "track/CourseId.h"

#include <cmath>

namespace {

// The bits of all keys below Count: with 15 keys this is 0x7fff, and a higher bit names no key.
constexpr platform::KeyBits kKnownKeys = platform::KeyBit(platform::Key::Count) - 1;

bool IsStickValue(float v) { return std::isfinite(v) && v >= -1.0f && v <= 1.0f; }

bool IsPlace(const glm::vec3& v)
{
    // Comparing with the limit alone would let a NaN through, since every ordered comparison with
    // NaN is false.
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > LapRecording::kFarthest)
            return false;
    }
    return true;
}

std::string FrameProblem(const LapRecording::Frame& frame, platform::KeyBits heldBefore, bool menuKeysHeld)
{
    if (!std::isfinite(frame.frameMs) || frame.frameMs < 0.0f || frame.frameMs > LapRecording::kLongestFrameMs)
        return "frame time " + std::to_string(frame.frameMs) + " ms is not between 0 and an hour";
    if (((frame.held | frame.pressed) & ~kKnownKeys) != 0)
        return "unknown keys";
    // With menuKeysHeld, just a press of P is refused, and P, Enter or Start may be held. Without
    // it, all three are refused, pressed or held.
    const platform::KeyBits refused =
        menuKeysHeld ? platform::KeyBit(platform::Key::P) : LapRecording::kMenuKeys;
    if ((frame.pressed & refused) != 0 || (!menuKeysHeld && (frame.held & refused) != 0))
        return "the pause or its menu's keys, which a lap never holds";
    // The snapshot counts every key that went down as pressed; a lap without
    // that press was not read from the game.
    if ((frame.held & ~heldBefore & ~frame.pressed) != 0)
        return "a key held without its press";
    for (const platform::Stick& s : {frame.move, frame.look}) {
        if (!IsStickValue(s.x) || !IsStickValue(s.y))
            return "a stick beyond its full deflection";
    }
    const int reach = LapRecording::kCursorReach;
    if (frame.cursor.x < -reach || frame.cursor.x > reach || frame.cursor.y < -reach || frame.cursor.y > reach)
        return "the mouse beyond the screen";
    return {};
}

} // namespace

bool LapRecording::Frame::operator==(const Frame& other) const
{
    return frameMs == other.frameMs && held == other.held && pressed == other.pressed && move.x == other.move.x &&
           move.y == other.move.y && look.x == other.look.x && look.y == other.look.y && cursor == other.cursor;
}

std::string LapRecording::ThisGameVersion() { return RAINLAP_VERSION; }

std::string LapRecording::Problem(bool menuKeysHeld) const
{
    if (!IsCourseId(courseId))
        return "a course id that no course can have";
    if (score != kUnknownScore && (score < 0 || score > kHighestScore))
        return "a score of " + std::to_string(score);
    if (gameVersion.size() > kLongestVersion)
        return "a game version of " + std::to_string(gameVersion.size()) + " characters";
    for (char c : gameVersion) {
        if (c < ' ' || c > '~')
            return "a game version that is not plain text";
    }
    if (frames.size() > kMostFrames)
        return std::to_string(frames.size()) + " frames, more than " + std::to_string(kMostFrames);
    const int views = static_cast<int>(CameraController::FollowViews().size());
    // The count itself passes too: with 3 follow views, 0 to 3 are accepted.
    if (start.viewIndex < 0 || start.viewIndex > views)
        return "view " + std::to_string(start.viewIndex) + " at the start";
    if (!IsPlace(start.eye) || !IsPlace(start.viewPoint) || !IsPlace(start.up) || !IsPlace(start.glide))
        return "a camera out of this world at the start";
    // Before the first frame, what the first frame holds without a press was held already.
    platform::KeyBits heldBefore = frames.empty() ? 0 : frames[0].held & ~frames[0].pressed;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string problem = FrameProblem(frames[i], heldBefore, menuKeysHeld);
        if (!problem.empty())
            return "frame " + std::to_string(i) + ": " + problem;
        // Carries the keys over to the next frame: Left held there without a press passes if it
        // was held here, and is refused if it was not.
        heldBefore = frames[i].held;
    }
    return {};
}
