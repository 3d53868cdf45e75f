#pragma once
// One lap as the rules saw it: what the lap started from, then every frame's
// time and the player's input as the update read it. Playing the frames back
// through the same input seams from the same start drives the same lap, frame
// for frame. What the start leaves out: rain drops already falling when the lap
// began (a lap from a fresh start has none), and the sun and street lamps, which
// follow `isDay`.
//
// Problem() is the one judge of what a lap can hold, for the file reader (the
// file is not to be trusted) and the writer (nothing is kept that could not be
// read back).
#include "platform/InputSnapshot.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

class LapRecording {
public:
    // Everything a lap depends on that is not input.
    struct Start {
        std::uint32_t rainSeed = 1; // the state of the game's random sequence
        bool isDay = true;
        bool lampsOn = true;        // the car's two lamps
        int viewIndex = 0;          // see CameraController::SelectView
        glm::vec3 eye{0.0f};        // the camera's pose
        glm::vec3 viewPoint{0.0f};
        glm::vec3 up{0.0f};
        glm::vec3 glide{0.0f};      // the follow views' smoothed eye
        bool operator==(const Start&) const = default;
    };

    // One update: its frame time and its input snapshot (keys held and pressed,
    // the sticks), and where the free view found the mouse (the rest point when
    // it did not look).
    struct Frame {
        float frameMs = 0.0f;
        platform::KeyBits held = 0;
        platform::KeyBits pressed = 0;
        platform::Stick move;
        platform::Stick look;
        glm::ivec2 cursor{400, 300};
        bool operator==(const Frame& other) const;
    };

    // The pause and its menu's keys: the race never reads them, so a lap never
    // holds them, and a recording that does is not one the game made.
    static constexpr platform::KeyBits kMenuKeys =
        platform::KeyBit(platform::Key::P) | platform::KeyBit(platform::Key::Enter) | platform::KeyBit(platform::Key::Start);

    // The version of the game that drove the lap, as the build names it.
    static std::string ThisGameVersion();

    // The first thing that no lap of this game can hold, as a short phrase; empty
    // when there is none. `menuKeysHeld`: laps kept before the menu's keys were
    // left out of recordings may hold them (never a pause press, which stops the
    // race before the frame is recorded); playing them back ignores them.
    std::string Problem(bool menuKeysHeld = false) const;

    static constexpr std::size_t kMostFrames = 1000000;  // a lap takes about 130 s
    static constexpr float kLongestFrameMs = 3600000.0f; // an hour
    static constexpr int kCursorReach = 1 << 20;         // either way, per axis
    static constexpr float kFarthest = 1.0e6f;           // a camera coordinate
    static constexpr std::size_t kLongestVersion = 64;
    // The coins the lap collected, kept with it so that a best lap can be
    // judged by itself; unknown in files written before the score was kept.
    static constexpr int kUnknownScore = -1;
    static constexpr int kHighestScore = 60000;

    std::string gameVersion = ThisGameVersion();
    int score = kUnknownScore;
    // The course the lap was driven on, and the digest of that course's data
    // then: a lap is only played on the course it was driven on, unchanged.
    // Laps kept before courses were data were all driven on the first course,
    // and carry no digest (kNoDigest).
    static constexpr const char* kFirstCourse = "original";
    static constexpr std::uint64_t kNoDigest = 0;
    std::string courseId = kFirstCourse;
    std::uint64_t courseDigest = kNoDigest;
    Start start;
    std::vector<Frame> frames;

    bool operator==(const LapRecording&) const = default;
};
