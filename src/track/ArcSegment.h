#pragma once
// A circular arc in the horizontal plane at the centre's height. Angles are
// measured about the centre with atan2(z, x); a positive sweep turns the
// direction of travel to the right (clockwise seen from above), a negative one
// to the left. A lateral offset widens the circle on a right turn and narrows
// it on a left turn, so it stays on the driver's left either way.
#include "track/PathSegment.h"

class ArcSegment : public PathSegment {
public:
    // A start point on the centre is a circle without radius: not supported.
    ArcSegment(const glm::vec3& centre, const glm::vec3& startPoint, int angleDegrees, int subdivisions);

    glm::vec3 PointAt(float t, glm::vec2 offset) const override;
    void Evaluate(float t, glm::vec3& point, glm::vec3& derivative) const override;
    glm::vec3 TangentAtDistance(float s) const override;
    float DistanceAt(float t) const override;

    glm::vec3 centre;
    float radius;
    float startAngle;
    float endAngle;
    float turnSign;

private:
    float AngleAt(float t) const;
};
