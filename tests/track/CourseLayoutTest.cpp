// The fixed course: every piece against the published table, and the joins.
#include "track/CourseLayout.h"
#include "scenery/VectorExpect.h"
#include "track/ArcSegment.h"
#include "track/BezierCurveSegment.h"
#include "track/LineSegment.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>

namespace {

// Compares the path returned by BuildCoursePath with a table of nineteen rows, then looks at the
// seams between neighbouring pieces, and last asks the path for points by distance. The first test
// walks table and segments with one index, so the rows have to stand in driving order. The kind in
// a row decides which segment class the piece is cast to and what the row's third point means.
// Each test builds its own path and passes nothing on to the next.
enum class Kind { Line, Curve, Arc };

struct Row {
    Kind kind;
    glm::vec3 start, end;
    glm::vec3 centreOrMiddle; // arc centre or curve middle point; unused for lines
    // Length is the piece alone, cumulative the running sum up to and including it: row two has
    // 67.64, and 60.00 + 67.64 = 127.64.
    float length, cumulative;
    // Unit heading at the end of the piece. For a curve it points from the middle point to the
    // end: in row two (80 - 60, -160 + 200) = (20, 40), divided by its length 44.72, gives (0.447,
    // 0.894).
    glm::vec3 endDirection;
};

// Each row starts where the one before ends, and the last ends at the start of the first. Moving a
// joint therefore means changing two rows, and a new length shifts the cumulative value of its own
// row and of those after it.
const Row kCourse[19] = {
    {Kind::Line, {-30, 0, -200}, {30, 0, -200}, {}, 60.00f, 60.00f, {1, 0, 0}},
    {Kind::Curve, {30, 0, -200}, {80, 0, -160}, {60.00f, 0, -200.00f}, 67.64f, 127.64f, {0.447f, 0, 0.894f}},
    {Kind::Curve, {80, 0, -160}, {130, 0, -120}, {97.89f, 0, -124.22f}, 66.87f, 194.51f, {0.991f, 0, 0.130f}},
    {Kind::Arc, {130, 0, -120}, {169.78f, 0, -23.99f}, {122.18f, 0, -60.51f}, 125.66f, 320.17f, {-0.609f, 0, 0.793f}},
    {Kind::Line, {169.78f, 0, -23.99f}, {127.18f, 0, 31.55f}, {}, 70.00f, 390.17f, {-0.609f, 0, 0.793f}},
    {Kind::Curve, {127.18f, 0, 31.55f}, {90, 0, 20}, {108.92f, 0, 55.35f}, 50.39f, 440.56f, {-0.472f, 0, -0.882f}},
    {Kind::Line, {90, 0, 20}, {75.84f, 0, -6.45f}, {}, 30.00f, 470.56f, {-0.472f, 0, -0.882f}},
    {Kind::Arc, {75.84f, 0, -6.45f}, {47.77f, 0, 2.75f}, {62.62f, 0, 0.63f}, 41.89f, 512.45f, {0.142f, 0, 0.990f}},
    {Kind::Curve, {47.77f, 0, 2.75f}, {20, 0, 120}, {59.12f, 0, 81.95f}, 125.21f, 637.66f, {-0.717f, 0, 0.697f}},
    {Kind::Arc, {20, 0, 120}, {-46.67f, 0, 101.15f}, {-7.89f, 0, 91.33f}, 83.78f, 721.44f, {-0.245f, 0, -0.969f}},
    {Kind::Line, {-46.67f, 0, 101.15f}, {-58.94f, 0, 52.68f}, {}, 50.00f, 771.44f, {-0.245f, 0, -0.969f}},
    {Kind::Curve, {-58.94f, 0, 52.68f}, {-100, 0, 0}, {-71.22f, 0, 4.21f}, 70.88f, 842.32f, {-0.989f, 0, -0.145f}},
    {Kind::Arc, {-100, 0, 0}, {-133.79f, 0, -45.37f}, {-94.21f, 0, -39.58f}, 62.83f, 905.15f, {0.145f, 0, -0.989f}},
    {Kind::Line, {-133.79f, 0, -45.37f}, {-130.90f, 0, -65.15f}, {}, 20.00f, 925.15f, {0.145f, 0, -0.989f}},
    {Kind::Curve,
     {-130.90f, 0, -65.15f},
     {-150, 0, -120},
     {-126.56f, 0, -94.84f},
     60.22f,
     985.37f,
     {-0.682f, 0, -0.732f}},
    {Kind::Curve, {-150, 0, -120}, {-160, 0, -230}, {-204.53f, 0, -178.54f}, 123.69f, 1109.06f, {0.654f, 0, -0.756f}},
    {Kind::Line, {-160, 0, -230}, {-140.37f, 0, -252.69f}, {}, 30.00f, 1139.06f, {0.654f, 0, -0.756f}},
    {Kind::Arc,
     {-140.37f, 0, -252.69f},
     {-89.34f, 0, -242.89f},
     {-117.68f, 0, -233.06f},
     62.83f,
     1201.89f,
     {0.328f, 0, 0.945f}},
    {Kind::Curve, {-89.34f, 0, -242.89f}, {-30, 0, -200}, {-74.46f, 0, -200.00f}, 78.99f, 1280.89f, {1, 0, 0}},
};

// Heading of a piece at t, 0 being its start and 1 its end. The derivative's size differs between
// pieces, so it is normalised to make headings comparable; it must not be zero.
glm::vec3 Direction(const PathSegment& piece, float t)
{
    glm::vec3 point, derivative;
    piece.Evaluate(t, point, derivative);
    return glm::normalize(derivative);
}

} // namespace

TEST(CourseLayout, EveryPieceMatchesTheTable)
{
    const auto path = BuildCoursePath();
    // A wrong count ends the test here, since the loop below indexes both lists up to 18.
    ASSERT_EQ(path->segments.size(), 19u);
    ASSERT_EQ(path->cumulativeLengths.size(), 19u);
    // Positions and lengths in the table are rounded to two decimals, which can be off by 0.005;
    // the tolerance leaves as much again for float error.
    const float tolerance = 0.01f;
    for (int i = 0; i < 19; ++i) {
        const Row& row = kCourse[i];
        const PathSegment& piece = *path->segments[i];
        const std::string what = "piece " + std::to_string(i + 1);
        glm::vec3 start, end, derivative;
        piece.Evaluate(0.0f, start, derivative);
        // This call has to come second: it overwrites derivative, which the end direction check
        // reads as the value at t = 1.
        piece.Evaluate(1.0f, end, derivative);
        vectortest::ExpectVec3(start, row.start, tolerance, what + " start");
        vectortest::ExpectVec3(end, row.end, tolerance, what + " end");
        vectortest::ExpectVec3(glm::normalize(derivative), row.endDirection, tolerance, what + " end direction");
        EXPECT_NEAR(piece.length, row.length, tolerance) << what;
        EXPECT_NEAR(path->cumulativeLengths[i], row.cumulative, tolerance) << what;
        // dynamic_cast yields null for a piece of another class. The line case only compares the
        // pointer, so EXPECT is enough; curve and arc read a member through it, so ASSERT has to
        // leave the test first.
        switch (row.kind) {
        case Kind::Line:
            EXPECT_NE(dynamic_cast<const LineSegment*>(&piece), nullptr) << what;
            EXPECT_EQ(piece.subdivisions, 2) << what;
            break;
        case Kind::Curve: {
            const auto* curve = dynamic_cast<const BezierCurveSegment*>(&piece);
            ASSERT_NE(curve, nullptr) << what;
            vectortest::ExpectVec3(curve->p1, row.centreOrMiddle, tolerance, what + " middle point");
            EXPECT_EQ(piece.subdivisions, 30) << what;
            break;
        }
        case Kind::Arc: {
            const auto* arc = dynamic_cast<const ArcSegment*>(&piece);
            ASSERT_NE(arc, nullptr) << what;
            vectortest::ExpectVec3(arc->centre, row.centreOrMiddle, tolerance, what + " centre");
            EXPECT_EQ(piece.subdivisions, 30) << what;
            break;
        }
        }
    }
    EXPECT_NEAR(path->TotalLength(), 1280.89f, 0.01f);
}

TEST(CourseLayout, ClosedLoopWithoutGapsOrKinks)
{
    const auto path = BuildCoursePath();
    const size_t count = path->segments.size();
    for (size_t i = 0; i < count; ++i) {
        // The last piece joins the first: the loop closes on itself.
        const PathSegment& piece = *path->segments[i];
        // For i = 18 the index is (18 + 1) % 19 = 0, so the last check is labelled "junction 19 to
        // 1".
        const PathSegment& next = *path->segments[(i + 1) % count];
        const std::string what = "junction " + std::to_string(i + 1) + " to " + std::to_string((i + 1) % count + 1);
        vectortest::ExpectVec3(piece.PointAt(1.0f, glm::vec2(0.0f)), next.PointAt(0.0f, glm::vec2(0.0f)), 1e-3f, what);
        // Pieces whose ends meet can still form a kink, so the headings are compared as well.
        vectortest::ExpectVec3(Direction(piece, 1.0f), Direction(next, 0.0f), 1e-4f, what + " direction");
        for (float edge : {4.0f, -4.0f})
            vectortest::ExpectVec3(piece.PointAt(1.0f, glm::vec2(edge, 0.0f)),
                                   next.PointAt(0.0f, glm::vec2(edge, 0.0f)), 1e-3f,
                                   what + " edge " + std::to_string(edge));
    }
}

TEST(CourseLayout, DistancesAlongTheCourse)
{
    const auto path = BuildCoursePath();
    vectortest::ExpectVec3(path->PointAt(0.0f, glm::vec2(0.0f)), glm::vec3(-30, 0, -200), 1e-4f, "start");
    // 60 is exactly the first cumulative length, the boundary between the first two pieces.
    vectortest::ExpectVec3(path->PointAt(60.0f, glm::vec2(0.0f)), glm::vec3(30, 0, -200), 1e-4f,
                           "end of the first line");
    vectortest::ExpectVec3(path->PointAt(path->TotalLength(), glm::vec2(0.0f)), glm::vec3(-30, 0, -200), 1e-3f,
                           "finish");
    vectortest::ExpectVec3(glm::normalize(path->TangentAt(path->TotalLength())), glm::vec3(1, 0, 0), 1e-4f,
                           "finish heading");
    // Every point of the course is flat on the ground.
    for (float d = 0.0f; d < path->TotalLength(); d += 7.3f)
        EXPECT_EQ(path->PointAt(d, glm::vec2(3.0f, 0.0f)).y, 0.0f) << d;
}
