#pragma once
// Whether a course can be raced as it stands: a course that cannot be built,
// or would be drawn wrong, is refused with the first reason found. Its values
// must lie within the game's bounds (Course's limits), it must close on its
// start with the start's heading, the road must never come near itself (two
// stretches far apart along the lap stay a road's width and the street
// lights' posts apart), nor turn so tightly that its inner edge folds, and
// everything on it must stand on it, within the lap and within the ground.
#include "track/Course.h"

#include <cstddef>
#include <optional>
#include <string>

struct CourseFault {
    // What the fault is found in; `index` counts within pieces, coins, rings or street lights.
    enum class Place { Course, Id, Name, Start, Piece, Coin, Ring, StreetLight };
    Place place = Place::Course;
    size_t index = 0;
    std::string problem;
    // The other piece, when the road comes too near itself.
    std::optional<size_t> nearPiece;
};

// The least radius any stretch of road may turn on: the road's half width
// and room beside it, so that its inner edge keeps turning the same way.
inline constexpr float kTightestTurnRadius = 10.0f;
// How near two stretches of road far apart along the lap may come, centre to
// centre: the road's width and the street lights' posts, 4.1 from the centre.
inline constexpr float kRoadClearance = 10.0f;
// A coin's offset leaves this much of the road beside it.
inline constexpr float kCoinSize = 0.5f;

std::optional<CourseFault> CheckCourse(const Course& course);
