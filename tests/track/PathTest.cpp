// The path pieces and the path's distance lookup, without GL.
#include "track/Path.h"
#include "scenery/VectorExpect.h"
#include "track/ArcSegment.h"
#include "track/BezierCurveSegment.h"
#include "track/LineSegment.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// Three pieces of different kinds, joined: a line along +x, a right-turning
// arc of a quarter circle, and a curve.
std::shared_ptr<Path> ThreePiecePath()
{
    auto line = std::make_shared<LineSegment>(glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), 2);
    auto arc = std::make_shared<ArcSegment>(glm::vec3(10, 0, 10), glm::vec3(10, 0, 0), 90, 30);
    auto curve =
        std::make_shared<BezierCurveSegment>(glm::vec3(20, 0, 10), glm::vec3(20, 0, 30), glm::vec3(40, 0, 40), 30);
    return std::make_shared<Path>(std::vector<std::shared_ptr<PathSegment>>{line, arc, curve});
}

// Arc length of a piece by summing many short chords.
float ChordLength(const PathSegment& piece, float t0, float t1)
{
    const int steps = 20000;
    float sum = 0.0f;
    glm::vec3 previous = piece.PointAt(t0, glm::vec2(0.0f));
    for (int i = 1; i <= steps; ++i) {
        const glm::vec3 p = piece.PointAt(t0 + (t1 - t0) * i / steps, glm::vec2(0.0f));
        sum += glm::length(p - previous);
        previous = p;
    }
    return sum;
}

} // namespace

TEST(PathLocate, BoundariesAndExtrapolation)
{
    const auto path = ThreePiecePath();
    const float c0 = path->cumulativeLengths[0];
    const float c1 = path->cumulativeLengths[1];
    const float total = path->TotalLength();
    ASSERT_NEAR(c0, 10.0f, 1e-5f);
    ASSERT_NEAR(c1, 10.0f + 5.0f * kPi, 1e-4f);
    ASSERT_FLOAT_EQ(total, path->cumulativeLengths[2]);

    struct Case {
        const char* what;
        float distance;
        int index;
        float local;
    };
    const Case cases[] = {
        {"start", 0.0f, 0, 0.0f},
        {"negative stays on the first piece, unchanged", -7.5f, 0, -7.5f},
        {"exactly the first cumulative length is the end of piece 0", c0, 0, c0},
        {"just past it starts piece 1", c0 + 0.001f, 1, 0.001f},
        {"exactly the second cumulative length is the end of piece 1", c1, 1, c1 - c0},
        {"exactly the total length is the end of the last piece", total, 2, total - c1},
        {"beyond the end runs on past the last piece", total + 25.0f, 2, total + 25.0f - c1},
    };
    for (const Case& c : cases) {
        const PathLocation at = path->Locate(c.distance);
        EXPECT_EQ(at.index, c.index) << c.what;
        EXPECT_NEAR(at.localDistance, c.local, 1e-3f) << c.what;
    }
}

TEST(PathLocate, PointsAtBoundariesJoinAndExtrapolate)
{
    const auto path = ThreePiecePath();
    const glm::vec2 none(0.0f);
    vectortest::ExpectVec3(path->PointAt(0.0f, none), glm::vec3(0, 0, 0), 1e-5f, "start");
    vectortest::ExpectVec3(path->PointAt(path->cumulativeLengths[0], none), glm::vec3(10, 0, 0), 1e-4f,
                           "end of the line");
    vectortest::ExpectVec3(path->PointAt(path->cumulativeLengths[1], none), glm::vec3(20, 0, 10), 1e-4f,
                           "end of the arc");
    vectortest::ExpectVec3(path->PointAt(path->TotalLength(), none), glm::vec3(40, 0, 40), 1e-3f, "end of the curve");
    // Before the start the line's formula runs backwards along its direction.
    vectortest::ExpectVec3(path->PointAt(-5.0f, none), glm::vec3(-5, 0, 0), 1e-5f, "before the start");
    // Past the end the curve's own formula is extrapolated: t = 1.5 on the last piece.
    const auto& curve = *path->segments[2];
    vectortest::ExpectVec3(path->PointAt(path->TotalLength() + 0.5f * curve.length, none), curve.PointAt(1.5f, none),
                           1e-2f, "past the end");
}

TEST(PathLocate, OneLinePath)
{
    const Path path({std::make_shared<LineSegment>(glm::vec3(-30, 0, -200), glm::vec3(30, 0, -200), 2)});
    for (float d : {-10.0f, 0.0f, 10.0f, 60.0f, 100.0f})
        vectortest::ExpectVec3(path.TangentAt(d), glm::vec3(60, 0, 0), 1e-4f, "tangent at " + std::to_string(d));
    vectortest::ExpectVec3(path.PointAt(10.0f, glm::vec2(1.0f, 0.0f)), glm::vec3(-20, 0, -201), 1e-4f, "offset point");
    vectortest::ExpectVec3(path.PointAt(10.0f, glm::vec2(0.0f, 2.0f)), glm::vec3(-20, 2, -200), 1e-4f, "raised point");
    EXPECT_FLOAT_EQ(path.TotalLength(), 60.0f);
}

TEST(PathSegments, PieceCases)
{
    const LineSegment line(glm::vec3(1, 0, 2), glm::vec3(4, 0, 6), 2);
    const ArcSegment right(glm::vec3(0, 3, 0), glm::vec3(60, 3, 0), 120, 30);
    const ArcSegment left(glm::vec3(0, 0, 0), glm::vec3(0, 0, 15), -160, 30);
    const BezierCurveSegment curve(glm::vec3(0, 0, 0), glm::vec3(30, 0, 0), glm::vec3(50, 0, 40), 30);

    // A line's tangent is its whole delta, whatever the distance.
    EXPECT_FLOAT_EQ(line.length, 5.0f);
    for (float s : {-1.0f, 0.0f, 2.5f, 5.0f, 9.0f})
        vectortest::ExpectVec3(line.TangentAtDistance(s), glm::vec3(3, 0, 4), 0.0f, "line tangent");

    // Arc lengths and offsets: +4 is outward on a right turn, inward on a left turn.
    EXPECT_NEAR(right.length, 40.0f * kPi, 1e-3f);
    EXPECT_NEAR(left.length, 160.0f / 180.0f * kPi * 15.0f, 1e-4f);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        const glm::vec3 outer = right.PointAt(t, glm::vec2(4.0f, 0.0f));
        EXPECT_NEAR(glm::length(glm::vec2(outer.x, outer.z)), 64.0f, 1e-3f);
        EXPECT_FLOAT_EQ(outer.y, 3.0f) << "an arc lies at its centre's height";
        const glm::vec3 inner = left.PointAt(t, glm::vec2(4.0f, 0.0f));
        EXPECT_NEAR(glm::length(glm::vec2(inner.x, inner.z)), 11.0f, 1e-4f);
    }
    vectortest::ExpectVec3(right.PointAt(1.0f, glm::vec2(0.0f)), glm::vec3(-30, 3, 60 * std::sqrt(3.0f) / 2), 1e-3f,
                           "right arc end");
    // At the start of the right arc (heading +z) the right is -x: the arc bends that way.
    EXPECT_LT(right.PointAt(0.1f, glm::vec2(0.0f)).x, 60.0f);

    // The curve's closed-form length and distances agree with its chords.
    EXPECT_NEAR(curve.length, ChordLength(curve, 0.0f, 1.0f), 1e-2f);
    EXPECT_NEAR(curve.DistanceAt(0.4f), ChordLength(curve, 0.0f, 0.4f), 1e-2f);
    EXPECT_NEAR(curve.DistanceAt(0.0f), 0.0f, 1e-4f);
    vectortest::ExpectVec3(curve.TangentAtDistance(0.5f * curve.length), glm::vec3(50, 0, 40), 1e-3f,
                           "curve derivative");

    // Every kind places a positive lateral offset on the driver's left, cross(up, T).
    const PathSegment* pieces[] = {&line, &right, &left, &curve};
    for (const PathSegment* piece : pieces) {
        for (float t : {0.0f, 0.25f, 0.8f}) {
            glm::vec3 point, derivative;
            piece->Evaluate(t, point, derivative);
            const glm::vec3 leftSide = glm::normalize(glm::cross(glm::vec3(0, 1, 0), derivative));
            vectortest::ExpectVec3(piece->PointAt(t, glm::vec2(2.5f, 0.0f)), point + 2.5f * leftSide, 1e-3f,
                                   "left offset");
            vectortest::ExpectVec3(piece->PointAt(t, glm::vec2(0.0f, 1.5f)), point + glm::vec3(0, 1.5f, 0), 1e-4f,
                                   "vertical offset");
        }
    }
}

TEST(PathSegments, StraightCurveHasAFiniteLength)
{
    // Middle point exactly halfway: the general arc-length formula would divide by zero.
    const BezierCurveSegment straight(glm::vec3(0, 0, 0), glm::vec3(5, 0, 0), glm::vec3(10, 0, 0), 30);
    EXPECT_NEAR(straight.length, 10.0f, 1e-4f);
    EXPECT_NEAR(straight.DistanceAt(0.25f), 2.5f, 1e-4f);
}
