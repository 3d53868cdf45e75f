#pragma once
// How richly the 3D scene is shaded, the second lever (after the render scale)
// that `auto` quality has on a renderer too slow for the whole frame. Each
// cheaper level keeps what the level above it leaves out, and adds:
//  - Lean: the ground lit by the sun per vertex instead of per fragment,
//    without the sun's faint highlight, and its haze (how much, and the
//    horizon behind it) per vertex too; the lamps still light it per fragment.
//  - Leanest: the rain drawn as half as many streaks, each twice as wide.
// Every level's picture stays within a measured tolerance of Full's (see
// docs/performance.md and tests/app/ShadingLevelTest.cpp).
#include <array>

enum class ShadingLevel { Leanest, Lean, Full };

inline constexpr std::array<ShadingLevel, 3> kShadingLevels{ShadingLevel::Leanest, ShadingLevel::Lean,
                                                            ShadingLevel::Full};

// The level's name, as the benchmark prints it and the tests name pictures.
inline const char* ShadingLevelName(ShadingLevel level)
{
    switch (level) {
    case ShadingLevel::Leanest: return "leanest";
    case ShadingLevel::Lean: return "lean";
    case ShadingLevel::Full: return "full";
    }
    return "full";
}
