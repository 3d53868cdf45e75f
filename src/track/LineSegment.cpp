/*
 * Does the arithmetic of a straight piece: the constructor derives delta, length, direction and
 * side once, and the other methods only read them.
 */
#include "track/LineSegment.h"

#include <glm/geometric.hpp>

LineSegment::LineSegment(const glm::vec3& startPoint, const glm::vec3& endPoint, int subdivisionCount)
    : start(startPoint), end(endPoint), delta(endPoint - startPoint)
{
    subdivisions = subdivisionCount;
    length = glm::length(delta);
    direction = delta / length;
    // A line heading along +x has direction (1, 0, 0) and so side (0, 0, -1).
    side = glm::vec3(direction.z, 0.0f, -direction.x);
}

glm::vec3 LineSegment::PointAt(float t, glm::vec2 offset) const
{
    return (1.0f - t) * start + t * end + offset.x * side + glm::vec3(0.0f, offset.y, 0.0f);
}

void LineSegment::Evaluate(float t, glm::vec3& point, glm::vec3& derivative) const
{
    point = (1.0f - t) * start + t * end;
    derivative = delta;
}

glm::vec3 LineSegment::TangentAtDistance(float) const
{
    // Constant along a line, so the distance is ignored; its size is the piece's length, not 1.
    return delta;
}

float LineSegment::DistanceAt(float t) const
{
    return t * length;
}
