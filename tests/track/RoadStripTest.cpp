// The road strip of each piece as plain vertex and index lists, without GL.
#include "track/CourseLayout.h"
#include "track/LineSegment.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

TEST(RoadStrip, LineWithTwoSubdivisions)
{
    const LineSegment first(glm::vec3(-30, 0, -200), glm::vec3(30, 0, -200), 2);
    const RoadStrip strip = first.BuildRoadStrip(2, 8.0f, 0.0f);

    const std::vector<uint32_t> expectedIndices = {0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2};
    EXPECT_EQ(strip.indices, expectedIndices);
    ASSERT_EQ(strip.vertices.size(), 6u);
    // Left edge (towards -z when heading +x), then the right edge, both from start to end.
    const glm::vec3 positions[6] = {{-30, 0, -204}, {0, 0, -204}, {30, 0, -204},
                                    {-30, 0, -196}, {0, 0, -196}, {30, 0, -196}};
    const float us[3] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        const MeshVertex& v = strip.vertices[i];
        EXPECT_NEAR(glm::length(v.position - positions[i]), 0.0f, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(v.texCoord.x, us[i % 3], 1e-6f) << "vertex " << i;
        EXPECT_EQ(v.texCoord.y, i < 3 ? 0.0f : 1.0f) << "vertex " << i;
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0)) << "vertex " << i;
    }
    // vStart shifts every u by the same amount.
    EXPECT_NEAR(first.BuildRoadStrip(2, 8.0f, 3.25f).vertices[4].texCoord.x, 3.75f, 1e-6f);
}

TEST(RoadStrip, NoSubdivisionsGiveNoStrip)
{
    const LineSegment line(glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), 2);
    for (int n : {-1, 0}) {
        const RoadStrip strip = line.BuildRoadStrip(n, 8.0f, 0.0f);
        EXPECT_TRUE(strip.vertices.empty()) << n;
        EXPECT_TRUE(strip.indices.empty()) << n;
    }
}

TEST(RoadStrip, WholeCourseIsContinuousAndFacesUp)
{
    const auto path = BuildCoursePath();
    float vStart = 0.0f;
    float previousEndU = 0.0f;
    int lines = 0, curved = 0;
    for (size_t p = 0; p < path->segments.size(); ++p) {
        const PathSegment& piece = *path->segments[p];
        const std::string what = "piece " + std::to_string(p + 1);
        const RoadStrip strip = piece.BuildRoadStrip(piece.subdivisions, 8.0f, vStart);
        const size_t n = static_cast<size_t>(piece.subdivisions);
        ASSERT_EQ(strip.vertices.size(), 2 * (n + 1)) << what;
        ASSERT_EQ(strip.indices.size(), 6 * n) << what;
        (n == 2 ? lines : curved) += 1;

        // u runs on across the junction: the running sum of lengths meets the piece's own distance.
        EXPECT_NEAR(strip.vertices.front().texCoord.x, previousEndU, 1e-4f) << what;
        EXPECT_NEAR(strip.vertices[n + 1].texCoord.x, previousEndU, 1e-4f) << what;
        previousEndU = strip.vertices[n].texCoord.x;

        // Seen from above every triangle winds counter-clockwise, so culling keeps the upper side.
        for (size_t i = 0; i < strip.indices.size(); i += 3) {
            const glm::vec3 a = strip.vertices[strip.indices[i]].position;
            const glm::vec3 b = strip.vertices[strip.indices[i + 1]].position;
            const glm::vec3 c = strip.vertices[strip.indices[i + 2]].position;
            EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << what << " triangle " << i / 3;
        }
        // The strip is the road's full width everywhere.
        for (size_t i = 0; i <= n; ++i)
            EXPECT_NEAR(glm::length(strip.vertices[i].position - strip.vertices[n + 1 + i].position), 8.0f, 1e-3f)
                << what;
        vStart += piece.length / 60.0f;
    }
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(curved, 13);
    EXPECT_NEAR(previousEndU, 21.35f, 0.01f);
}
