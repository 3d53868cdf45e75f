#pragma once
// A quadratic Bezier piece from p0 to p2, pulled towards p1. Its length and
// DistanceAt come from the closed-form arc length, so they are true distances
// even though the curve parameter does not run at constant speed.
#include "track/PathSegment.h"

class BezierCurveSegment : public PathSegment {
public:
    BezierCurveSegment(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, int subdivisions);

    glm::vec3 PointAt(float t, glm::vec2 offset) const override;
    void Evaluate(float t, glm::vec3& point, glm::vec3& derivative) const override;
    glm::vec3 TangentAtDistance(float s) const override;
    float DistanceAt(float t) const override;

    // Antiderivative of |B'(t)|, up to a constant that cancels in differences.
    float ArcLengthIntegral(float t) const;

    glm::vec3 p0;
    glm::vec3 p1;
    glm::vec3 p2;

private:
    glm::vec3 PositionAt(float t) const;
    glm::vec3 DerivativeAt(float t) const;
};
