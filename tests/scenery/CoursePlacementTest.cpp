// Where the rings and street lights stand, on straight test roads along +x and
// +z (where every angle is known) and on the game's course.
#include "scenery/CoursePlacement.h"
#include "track/BuiltInCourses.h"

#include "track/CourseLayout.h"
#include "track/LineSegment.h"
#include "track/Path.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// One straight piece from `start`, 2000 long, along `direction`.
Path StraightRoad(const glm::vec3& start, const glm::vec3& direction)
{
    return Path({std::make_shared<LineSegment>(start, start + 2000.0f * direction, 2)});
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what, int index)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " " << index;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " " << index;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what << " " << index;
}

} // namespace

TEST(FloatyPlacement, EightUprightRingsEvery150UnitsWithTheRoadThroughThem)
{
    const Path road = StraightRoad(glm::vec3(0, 0, 50), glm::vec3(1, 0, 0));
    const std::vector<ObjectTransform> rings = FloatyTransforms(road, OriginalCourse().rings);
    ASSERT_EQ(rings.size(), 8u);
    for (size_t i = 0; i < rings.size(); ++i) {
        const float d = 150.0f * static_cast<float>(i + 1);
        ExpectNear(rings[i].position, glm::vec3(d, 0, 50), "ring", int(i));
        // The tangent is not normalised: a 2000-long line has (2000, 0, 0).
        EXPECT_EQ(rings[i].rotationAxis, glm::vec3(0, 0, 2000)) << i;
        EXPECT_EQ(rings[i].rotationAngle, 1.5707964f) << i;
        EXPECT_EQ(rings[i].scale, 1.0f) << i;
    }
    // The quarter turn takes the ring's axis (+y) onto the road, backwards: its opening faces along it.
    const glm::vec4 axis =
        glm::rotate(glm::mat4(1.0f), rings[0].rotationAngle, rings[0].rotationAxis) * glm::vec4(0, 1, 0, 0);
    ExpectNear(glm::vec3(axis), glm::vec3(-1, 0, 0), "ring axis", 0);
}

TEST(StreetLightPlacement, PairsAlongTheRoadRightHandFirstFacingAcross)
{
    struct Case {
        glm::vec3 direction;
        float rightAngle, leftAngle;
        glm::vec3 leftSide; // unit vector to the driver's left
    };
    const Case cases[] = {
        {{1, 0, 0}, 0.0f, kPi, {0, 0, -1}},
        // Along +z: turning (0, 1) by +pi/2 gives (-1, 0), so the angle is -pi/2.
        {{0, 0, 1}, -kPi / 2, kPi / 2, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Path road = StraightRoad(glm::vec3(0), c.direction);
        const StreetLightLayout layout = PlaceStreetLights(road, OriginalCourse().streetLights);
        ASSERT_EQ(layout.transforms.size(), 16u);
        ASSERT_EQ(layout.lampPositions.size(), 16u);
        for (int pair = 0; pair < 8; ++pair) {
            const float left = 50.0f + 150.0f * pair, right = left + 50.0f;
            const ObjectTransform& r = layout.transforms[2 * pair];
            const ObjectTransform& l = layout.transforms[2 * pair + 1];
            ExpectNear(r.position, right * c.direction - 4.1f * c.leftSide, "right post", pair);
            ExpectNear(l.position, left * c.direction + 4.1f * c.leftSide, "left post", pair);
            ExpectNear(layout.lampPositions[2 * pair], right * c.direction - 3.35f * c.leftSide + glm::vec3(0, 4.75f, 0),
                       "right lamp", pair);
            ExpectNear(layout.lampPositions[2 * pair + 1], left * c.direction + 3.35f * c.leftSide + glm::vec3(0, 4.75f, 0),
                       "left lamp", pair);
            EXPECT_NEAR(r.rotationAngle, c.rightAngle, 1e-6f) << pair;
            EXPECT_NEAR(l.rotationAngle, c.leftAngle, 1e-6f) << pair;
            for (const ObjectTransform* t : {&r, &l}) {
                EXPECT_EQ(t->rotationAxis, glm::vec3(0, 1, 0));
                EXPECT_EQ(t->scale, 1.0f);
            }
        }
    }
}

TEST(StreetLightPlacement, OnTheCourseTheLampsHangOverTheRoadInIndexOrder)
{
    const std::shared_ptr<Path> course = BuildCoursePath();
    const StreetLightLayout layout = PlaceStreetLights(*course, OriginalCourse().streetLights);
    ASSERT_EQ(layout.lampPositions.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // Lamp 0 is the right-hand one at 100, lamp 1 the left-hand one at 50, and so on.
        const float d = i % 2 == 0 ? 100.0f + 150.0f * (i / 2) : 50.0f + 150.0f * (i / 2);
        const float lateral = i % 2 == 0 ? -3.35f : 3.35f;
        ExpectNear(layout.lampPositions[i], course->PointAt(d, glm::vec2(lateral, 4.75f)), "lamp", i);
        ExpectNear(layout.transforms[i].position, course->PointAt(d, glm::vec2(lateral * 4.1f / 3.35f, 0.0f)), "post", i);
        // Each post's +x (its turn about +y applied to (1, 0, 0)) follows the road, or runs against it on the left.
        const float a = layout.transforms[i].rotationAngle;
        const glm::vec3 postX(std::cos(a), 0.0f, -std::sin(a));
        const glm::vec3 t = glm::normalize(course->TangentAt(d));
        EXPECT_NEAR(glm::dot(postX, t), i % 2 == 0 ? 1.0f : -1.0f, 1e-4f) << "post " << i;
    }
}
