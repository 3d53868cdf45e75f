/*
 * Evaluates the curve and its derivative directly from the three control points, and measures it
 * by differences of one antiderivative. The constructor needs the points in place before it takes
 * the length.
 */
#include "track/BezierCurveSegment.h"

#include <glm/geometric.hpp>

#include <cmath>

BezierCurveSegment::BezierCurveSegment(const glm::vec3& start, const glm::vec3& middle, const glm::vec3& finish,
                                       int subdivisionCount)
    : p0(start), p1(middle), p2(finish)
{
    subdivisions = subdivisionCount;
    length = ArcLengthIntegral(1.0f) - ArcLengthIntegral(0.0f);
}

glm::vec3 BezierCurveSegment::PositionAt(float t) const
{
    const float s = 1.0f - t;
    return s * s * p0 + 2.0f * t * s * p1 + t * t * p2;
}

glm::vec3 BezierCurveSegment::DerivativeAt(float t) const
{
    // At t = 0 this is 2 (p1 - p0) and at t = 1 it is 2 (p2 - p1), so p1 alone sets the direction
    // at both ends.
    return -2.0f * (1.0f - t) * p0 + (2.0f - 4.0f * t) * p1 + 2.0f * t * p2;
}

glm::vec3 BezierCurveSegment::PointAt(float t, glm::vec2 offset) const
{
    const glm::vec3 d = glm::normalize(DerivativeAt(t));
    // The side vector is the direction turned a quarter in the horizontal plane: heading +x gives
    // -z. The derivative must not be zero, or there is no direction to normalize.
    return PositionAt(t) + offset.x * glm::vec3(d.z, 0.0f, -d.x) + glm::vec3(0.0f, offset.y, 0.0f);
}

void BezierCurveSegment::Evaluate(float t, glm::vec3& point, glm::vec3& derivative) const
{
    point = PositionAt(t);
    derivative = DerivativeAt(t);
}

glm::vec3 BezierCurveSegment::TangentAtDistance(float s) const
{
    return DerivativeAt(s / length);
}

float BezierCurveSegment::DistanceAt(float t) const
{
    return ArcLengthIntegral(t) - ArcLengthIntegral(0.0f);
}

float BezierCurveSegment::ArcLengthIntegral(float t) const
{
    // B'(t) = A t + B, so |B'(t)| = sqrt(a t^2 + b t + c).
    const glm::vec3 A = 2.0f * p0 - 4.0f * p1 + 2.0f * p2;
    const glm::vec3 B = 2.0f * p1 - 2.0f * p0;
    const float a = glm::dot(A, A);
    const float b = 2.0f * glm::dot(A, B);
    const float c = glm::dot(B, B);
    // A middle point exactly halfway makes a straight curve at constant speed,
    // where the general form below would divide by zero.
    if (a == 0.0f)
        return std::sqrt(c) * t;

    const float S = std::sqrt(a * t * t + b * t + c);
    const float Q = std::sqrt(a);
    // Completing the square moves the parameter to the place where the speed is least.
    const float u = b / (2.0f * a) + t;
    // Points (0,0,0), (1,0,0), (1,0,1) give a = 8, b = -8, c = 4: about 0.567 at t = 1 and -1.057
    // at t = 0, a length of 1.623. The value at 0 is not zero, hence the subtraction in the
    // callers.
    return std::log(S / Q + u) * ((c - b * b / (4.0f * a)) * 0.5f / Q) + u * 0.5f * S;
}
