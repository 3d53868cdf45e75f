#pragma once
// A course as plain data: where it starts, the pieces its road is laid from,
// and what stands along it (coins, floating rings, street lights, the finish
// arch), with the ground it is drawn on and whether the race starts at night.
// Courses come from TOML files (CourseFile.h, docs/courses.md); nothing here
// checks them (CourseCheck.h does) or builds anything (CourseBuilder.h does).
//
// Every course is flat (y = 0) and starts heading along +x: the closing piece
// brings the road back to the start with that heading, so a lap ends where it
// began. Distances are along the centre line from the start; a lateral offset
// is positive to the driver's left.
#include "lighting/LightSelection.h"
#include "track/CourseId.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

// One piece of road, laid from where the one before ends, along its heading.
struct CoursePiece {
    enum class Kind { Line, Curve, Arc, Close };

    static CoursePiece Line(float length);
    static CoursePiece Curve(float handle, glm::vec2 to);
    static CoursePiece Arc(float radius, int degrees);
    static CoursePiece Close();

    Kind kind = Kind::Line;
    float length = 0.0f; // line
    // Curve: a quadratic Bezier whose middle point lies `handle` ahead along
    // the heading, ending at `to` (x, z).
    float handle = 0.0f;
    glm::vec2 to{0.0f};
    float radius = 0.0f; // arc
    int degrees = 0;     // arc: positive turns right, negative left
};

enum class StreetLightSide { Left, Right };

// One street light: its distance and the side of the road it stands on.
struct StreetLightPlace {
    float distance = 0.0f;
    StreetLightSide side = StreetLightSide::Right;
};

// What the ground is covered with: the map's blend of grass and dirt, or one alone.
enum class Ground { Meadow, Grass, Dirt };

struct Course {
    // What the game can hold and draw; CourseCheck refuses anything beyond.
    static constexpr size_t kLongestId = kLongestCourseId;
    static constexpr size_t kLongestName = 40; // bytes of UTF-8
    static constexpr size_t kMostPieces = 200;
    static constexpr size_t kMostCoins = 500;
    static constexpr size_t kMostRings = 64;
    // Every lamp is a point light, and the shaders hold no more than this many.
    static constexpr size_t kMostStreetLights = kShaderPointLights;
    static constexpr float kLongestLap = 20000.0f;
    static constexpr float kRoadWidth = 8.0f;
    // The ground is a 2000 x 2000 plane about the origin; nothing of the
    // course comes nearer its edge than 100.
    static constexpr float kGroundReach = 900.0f;

    std::string id;   // names the course's records folder: 1 to 32 of [a-z0-9-], no leading '-'
    std::string name; // shown to the player: 1 to 40 bytes of printable UTF-8
    glm::vec3 start{0.0f};
    std::vector<CoursePiece> pieces; // the last, and only it, is a Close
    // (distance, height above the road, lateral offset), in pick-up order.
    std::vector<glm::vec3> coins;
    std::vector<float> rings;                   // distances of the floating rings
    std::vector<StreetLightPlace> streetLights; // in lamp order: the point lights' order
    bool finishArch = true;
    Ground ground = Ground::Meadow;
    bool startsAtNight = false;
    // CourseDigest of the above, set by the reader.
    std::uint64_t digest = 0;
};

// FNV-1a 64 of the course's values in a fixed byte form: the same course in
// another layout of its file (comments, spacing, runs written out coin by
// coin) gives the same digest, any changed value another. The name is left
// out, so renaming a course keeps its replays.
std::uint64_t CourseDigest(const Course& course);
// The digest as 16 lower-case hex digits.
std::string DigestText(std::uint64_t digest);
