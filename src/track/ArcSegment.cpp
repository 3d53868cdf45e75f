/*
 * Maps the parameter linearly to an angle between the two ends of the sweep, and takes every point
 * and derivative from that angle. Since the angle runs at constant speed, distance is simply
 * proportional to the parameter.
 */
#include "track/ArcSegment.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

ArcSegment::ArcSegment(const glm::vec3& centrePoint, const glm::vec3& startPoint, int angleDegrees,
                       int subdivisionCount)
    : centre(centrePoint)
{
    subdivisions = subdivisionCount;
    const glm::vec3 d = startPoint - centrePoint;
    radius = glm::length(d);
    // The end angle is this plus the sweep and is not wrapped: 170 degrees plus 90 stays 260, so
    // interpolation turns the intended way round.
    startAngle = std::atan2(d.z / radius, d.x / radius);
    // The course's numbers were fixed with the sweep and the length taken in double precision.
    endAngle = static_cast<float>(angleDegrees * kPi / 180.0 + startAngle);
    const float halfTurns = static_cast<float>(std::abs(angleDegrees)) / 180.0f;
    length = static_cast<float>(halfTurns * kPi * radius);
    turnSign = angleDegrees > 0 ? 1.0f : -1.0f;
}

float ArcSegment::AngleAt(float t) const
{
    return (1.0f - t) * startAngle + t * endAngle;
}

glm::vec3 ArcSegment::PointAt(float t, glm::vec2 offset) const
{
    const float angle = AngleAt(t);
    // With radius 50, an offset of 2 gives 52 on a right turn and 48 on a left one.
    const float r = turnSign * offset.x + radius;
    return glm::vec3(std::cos(angle) * r + centre.x, centre.y + offset.y, std::sin(angle) * r + centre.z);
}

void ArcSegment::Evaluate(float t, glm::vec3& point, glm::vec3& derivative) const
{
    const float angle = AngleAt(t);
    point = glm::vec3(std::cos(angle) * radius + centre.x, centre.y, std::sin(angle) * radius + centre.z);
    derivative = (endAngle - startAngle) * radius * glm::vec3(-std::sin(angle), 0.0f, std::cos(angle));
}

glm::vec3 ArcSegment::TangentAtDistance(float s) const
{
    glm::vec3 point, derivative;
    Evaluate(s / length, point, derivative);
    // Not a unit vector: its size is the radius times the sweep in radians, which is the arc's
    // length.
    return derivative;
}

float ArcSegment::DistanceAt(float t) const
{
    return t * length;
}
