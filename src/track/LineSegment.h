#pragma once
// A straight piece of the course from `start` to `end`; t runs linearly along
// it. The side vector is taken from the unit direction without normalising it
// again, so it has unit length only for horizontal lines (the only ones built).
#include "track/PathSegment.h"

class LineSegment : public PathSegment {
public:
    // Points that coincide make a line without direction: not supported.
    LineSegment(const glm::vec3& start, const glm::vec3& end, int subdivisions);

    glm::vec3 PointAt(float t, glm::vec2 offset) const override;
    void Evaluate(float t, glm::vec3& point, glm::vec3& derivative) const override;
    glm::vec3 TangentAtDistance(float s) const override;
    float DistanceAt(float t) const override;

    glm::vec3 start;
    glm::vec3 end;
    glm::vec3 delta;
    glm::vec3 direction;
    glm::vec3 side;
};
