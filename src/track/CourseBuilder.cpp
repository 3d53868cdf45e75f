/*
 * Turns each course piece into a path segment that begins at the current end and heading, then
 * moves both on by evaluating the new segment at its far end. The pieces must therefore be added
 * in road order.
 */
#include "track/CourseBuilder.h"

#include "track/ArcSegment.h"
#include "track/BezierCurveSegment.h"
#include "track/LineSegment.h"

#include <glm/geometric.hpp>

namespace {

constexpr int kLineSubdivisions = 2;
constexpr int kCurveSubdivisions = 30;

} // namespace

CourseBuilder::CourseBuilder(const glm::vec3& startPoint) : start(startPoint), end(startPoint) {}

void CourseBuilder::Append(std::shared_ptr<PathSegment> piece)
{
    glm::vec3 derivative;
    // The end is read back from the segment, not from the intended target, so the next piece
    // starts where this one evaluates to, rounding included.
    piece->Evaluate(1.0f, end, derivative);
    endDerivative = derivative;
    heading = glm::normalize(derivative);
    pieces.push_back(std::move(piece));
}

void CourseBuilder::Add(const CoursePiece& piece)
{
    switch (piece.kind) {
    case CoursePiece::Kind::Line: Line(piece.length); break;
    // The target is a pair on the ground: its second value is z, not height.
    case CoursePiece::Kind::Curve: Curve(piece.handle, glm::vec3(piece.to.x, 0.0f, piece.to.y)); break;
    case CoursePiece::Kind::Arc: Arc(piece.radius, piece.degrees); break;
    case CoursePiece::Kind::Close:
        Append(std::make_shared<BezierCurveSegment>(end, ClosingMiddle(), start, kCurveSubdivisions));
        break;
    }
}

void CourseBuilder::Line(float length)
{
    Append(std::make_shared<LineSegment>(end, end + length * heading, kLineSubdivisions));
}

void CourseBuilder::Curve(float handle, const glm::vec3& target)
{
    Append(std::make_shared<BezierCurveSegment>(end, end + handle * heading, target, kCurveSubdivisions));
}

void CourseBuilder::Arc(float radius, int angleDegrees)
{
    const glm::vec3 side(heading.z, 0.0f, -heading.x);
    // At the origin heading +x, a right turn of radius 50 has its centre at (0, 0, 50).
    const glm::vec3 centre = angleDegrees > 0 ? end - radius * side : end + radius * side;
    Append(std::make_shared<ArcSegment>(centre, end, angleDegrees, kCurveSubdivisions));
}

glm::vec3 CourseBuilder::ClosingMiddle() const
{
    const glm::vec3 d = endDerivative;
    // From (-100, 0, 50) with derivative (1, 0, -1) and a start at the origin, x1 is -50 * -1 -
    // 100 = -50.
    const float x1 = (start.z - end.z) * (d.x / d.z) + end.x;
    return glm::vec3(x1, 0.0f, start.z);
}

std::shared_ptr<Path> BuildPath(const Course& course)
{
    CourseBuilder builder(course.start);
    for (const CoursePiece& piece : course.pieces)
        builder.Add(piece);
    return std::make_shared<Path>(builder.pieces);
}
