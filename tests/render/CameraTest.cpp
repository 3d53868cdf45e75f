// The free-view camera driven through the platform's scripted cursor, keys and controller,
// its moves, the pitch limit, and the two projections.
#include "render/Camera.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using platform::Key;

// Puts a camera in a known pose, feeds it one frame of scripted input and compares eye, view point
// and side vector with values worked out by hand. Key and stick states are set first,
// platform::NextInputFrame then advances the input, and Update turns and moves the camera for the
// given milliseconds. The cursor is placed directly before Update, which measures its distance
// from (400, 300) and puts it back there. Tables of cases call SetUp themselves, so that one case
// does not start from the pose the last one left.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view point is 10 units from the eye, so a turn by angle a from here shows up as 10 *
        // sin(a) sideways or upwards.
        camera.SetPose({0, 2, 0}, {0, 2, -10}, {0, 1, 0});
        // Units per millisecond: an Update of 10 ms moves 0.5 * 10 = 5 units.
        camera.speed = 0.5f;
    }

    // Pitch of the view above the horizontal, radians.
    float Pitch() const
    {
        const glm::vec3 view = glm::normalize(camera.viewPoint - camera.position);
        // The view has length one, so its height is the sine of the pitch.
        return std::asin(view.y);
    }

    testsupport::ScriptedCursor cursor;
    testsupport::ScriptedKeyboard keys;
    Camera camera;
};

// An eye on its own view point has no view direction: nothing would be drawn,
// and the free view's turns and moves could never give it one back.
TEST_F(CameraTest, APoseWithTheEyeOnItsViewPointKeepsLookingTheWayItDid)
{
    camera.SetPose({5, 1, 5}, {5, 1, 5}, {0, 1, 0});
    EXPECT_EQ(camera.position, glm::vec3(5, 1, 5));
    // The old view ran along -z, so the view point lands at z = 5 - 1 = 4. The former distance of
    // 10 is not kept.
    EXPECT_EQ(camera.viewPoint, glm::vec3(5, 1, 4)); // still along -z, one unit away
    keys.Press(Key::W);
    platform::NextInputFrame();
    // Ten pixels off the rest position, so the same Update has to turn as well as move.
    cursor.position = {390, 300};
    camera.Update(10.0);
    EXPECT_GT(glm::length(camera.viewPoint - camera.position), 0.99f);
    // W for 10 ms covers 5 units; a camera without a direction would have stayed put or become
    // NaN.
    EXPECT_GT(glm::distance(camera.position, glm::vec3(5, 1, 5)), 4.9f);

    Camera fresh; // never looked anywhere
    fresh.SetPose({1, 2, 3}, {1, 2, 3}, {0, 1, 0});
    // With no earlier view to keep, the direction falls back to -z: z = 3 - 1 = 2.
    EXPECT_EQ(fresh.viewPoint, glm::vec3(1, 2, 2));
}

TEST_F(CameraTest, FreshCameraHasIdentityProjections)
{
    Camera fresh;
    EXPECT_EQ(fresh.perspective, glm::mat4(1.0f));
    EXPECT_EQ(fresh.orthographic, glm::mat4(1.0f));
    // The side vector stays zero until an Update works it out from the view.
    EXPECT_EQ(fresh.sideVector, glm::vec3(0.0f));
}

TEST_F(CameraTest, RestingCursorNeitherTurnsNorMovesCursor)
{
    const Camera before = camera;
    camera.Update(16.0);
    EXPECT_EQ(camera.position, before.position);
    EXPECT_EQ(camera.viewPoint, before.viewPoint);
    EXPECT_EQ(camera.upVector, before.upVector);
    EXPECT_EQ(camera.speed, before.speed);
    // The cross product of the view (0, 0, -1) and up (0, 1, 0) is +x.
    EXPECT_EQ(camera.sideVector, glm::vec3(1, 0, 0)); // the only field Update set
    EXPECT_EQ(cursor.moves, 0);
}

TEST_F(CameraTest, OnePixelLeftTurnsLeftAboutTheEye)
{
    cursor.position = {399, 300};
    camera.Update(16.0);
    EXPECT_EQ(cursor.position, glm::ivec2(400, 300));
    // One turn puts the cursor back once; without that the same pixel would be counted again in
    // the next frame.
    EXPECT_EQ(cursor.moves, 1);
    // Radians turned per pixel. The view point swings to x = -10 * sin(0.0057296), about -0.0573,
    // while its height stays.
    const float angle = 0.0057296f;
    EXPECT_NEAR(camera.viewPoint.x, -10.0f * std::sin(angle), 1e-5f);
    EXPECT_NEAR(camera.viewPoint.z, -10.0f * std::cos(angle), 1e-5f);
    EXPECT_FLOAT_EQ(camera.viewPoint.y, 2.0f);
    EXPECT_EQ(camera.position, glm::vec3(0, 2, 0));
}

TEST_F(CameraTest, MouseUpTurnsViewUpKeepingDistance)
{
    // Cursor y grows downwards, so 290 is ten pixels up and raises the pitch by about 0.057
    // radians.
    cursor.position = {400, 290};
    camera.Update(16.0);
    EXPECT_NEAR(Pitch(), 10 * 0.0057296f, 1e-5f);
    EXPECT_NEAR(glm::length(camera.viewPoint - camera.position), 10.0f, 1e-4f);
}

TEST_F(CameraTest, PitchStopsShortOfVerticalAndYawGoesOn)
{
    // Minus is the cursor pushed up, plus pulled down. A thousand pixels ask for about 5.7
    // radians, so the first step already runs into the limit.
    for (const int dy : {-1000, +1000}) {
        SCOPED_TRACE(dy);
        camera.SetPose({0, 2, 0}, {0, 2, -10}, {0, 1, 0});
        for (int i = 0; i < 20; ++i) {
            // The one pixel to the right in each round must still turn the view while the pitch is
            // held.
            cursor.position = {401, 300 + dy};
            camera.Update(16.0);
            ASSERT_LE(std::abs(Pitch()), Camera::kMaxPitch + 1e-4f);
            // A view parallel to the up vector would give a cross product of length zero, and
            // normalising that is not finite.
            ASSERT_TRUE(std::isfinite(camera.sideVector.x));
            ASSERT_NEAR(glm::length(camera.sideVector), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(std::abs(Pitch()), Camera::kMaxPitch, 1e-3f);
        EXPECT_EQ(Pitch() > 0, dy < 0);
        // Yaw still turned: the view left the x = 0 plane.
        EXPECT_GT(std::abs(camera.viewPoint.x - camera.position.x), 1e-3f);

        // Coming back down takes effect at once.
        cursor.position = {400, 300 - dy / 100};
        camera.Update(16.0);
        // The cursor went ten pixels the other way, about 0.057 radians. If the camera had stored
        // the overshoot past the limit, the view would not have left it yet.
        EXPECT_LT(std::abs(Pitch()), Camera::kMaxPitch - 0.05f);
    }
}

TEST_F(CameraTest, StraightUpPoseKeepsLastSideVector)
{
    // No time passes, so nothing moves, but the side vector becomes +x for the pose from SetUp.
    camera.Update(0.0);
    // View and up are parallel here and define no side, so the earlier one has to serve.
    camera.SetPose({0, 0, 0}, {0, 5, 0}, {0, 1, 0});
    cursor.position = {390, 280};
    keys.Press(Key::D);
    platform::NextInputFrame();
    camera.Update(10.0);
    EXPECT_EQ(camera.sideVector, glm::vec3(1, 0, 0));
    EXPECT_TRUE(std::isfinite(camera.viewPoint.x) && std::isfinite(camera.viewPoint.y));
    // D still moves along the kept side vector: 0.5 * 10 = 5 units in x.
    EXPECT_NEAR(camera.position.x, 5.0f, 1e-5f);
}

TEST_F(CameraTest, KeysMoveAlongViewAndSideways)
{
    struct Case {
        std::vector<Key> held;
        glm::vec3 offset; // expected move of eye and view point after 10 ms at speed 0.5
    };
    // Letters and arrows are equal and opposite keys cancel. Two directions simply add up, so W
    // with D gives the full 5 on both axes, not a diagonal of length 5.
    const Case cases[] = {
        {{Key::W}, {0, 0, -5}},
        {{Key::Up}, {0, 0, -5}},
        {{Key::S}, {0, 0, 5}},
        {{Key::Down}, {0, 0, 5}},
        {{Key::A}, {-5, 0, 0}},
        {{Key::Left}, {-5, 0, 0}},
        {{Key::D}, {5, 0, 0}},
        {{Key::Right}, {5, 0, 0}},
        {{Key::W, Key::S}, {0, 0, 0}},
        {{Key::Up, Key::S, Key::A, Key::Right}, {0, 0, 0}},
        {{Key::W, Key::D}, {5, 0, -5}},
    };
    for (const Case& c : cases) {
        SetUp();
        keys.ReleaseAll();
        for (Key k : c.held)
            keys.Press(k);
        platform::NextInputFrame();
        camera.Update(10.0);
        EXPECT_NEAR(glm::length(camera.position - (glm::vec3(0, 2, 0) + c.offset)), 0.0f, 1e-5f);
        // Eye and view point shift by the same offset, so a move never changes the direction of
        // view.
        EXPECT_NEAR(glm::length(camera.viewPoint - (glm::vec3(0, 2, -10) + c.offset)), 0.0f, 1e-5f);
    }
}

// In the free view a controller's left stick flies like the keys, as far as it
// is pushed, and the right stick turns: right turns right, forward looks up,
// at kStickTurnRate when fully pushed, within the pitch limit.
TEST_F(CameraTest, ControllerSticksFlyAndTurnTheFreeView)
{
    testsupport::ScriptedGamepad pad;
    struct Case {
        const char* name;
        platform::Stick move, look;
        double elapsedMs;
        glm::vec3 position, viewPoint;
    };
    // A full push for 500 ms and a half push for 1000 ms both turn by 1 radian, which makes the
    // full rate 2 radians a second. Half a push for 500 ms gives 0.5.
    const float s1 = std::sin(1.0f), c1 = std::cos(1.0f);
    const float sHalf = std::sin(0.5f), cHalf = std::cos(0.5f);
    const float sMax = std::sin(Camera::kMaxPitch), cMax = std::cos(Camera::kMaxPitch);
    // Left stick moves scale with the push: half back for 10 ms is 0.5 * 0.5 * 10 = 2.5 units. The
    // long pull back asks for 10 radians and ends at kMaxPitch.
    const Case cases[] = {
        {"left stick forward", {0, 1}, {}, 10.0, {0, 2, -5}, {0, 2, -15}},
        {"left stick half back", {0, -0.5f}, {}, 10.0, {0, 2, 2.5f}, {0, 2, -7.5f}},
        {"left stick right", {1, 0}, {}, 10.0, {5, 2, 0}, {5, 2, -10}},
        {"left stick half left", {-0.5f, 0}, {}, 10.0, {-2.5f, 2, 0}, {-2.5f, 2, -10}},
        {"right stick right for half a second", {}, {1, 0}, 500.0, {0, 2, 0}, {10 * s1, 2, -10 * c1}},
        {"right stick half left for a second", {}, {-0.5f, 0}, 1000.0, {0, 2, 0}, {-10 * s1, 2, -10 * c1}},
        {"right stick half forward for half a second", {}, {0, 0.5f}, 500.0, {0, 2, 0}, {0, 2 + 10 * sHalf, -10 * cHalf}},
        {"right stick back for long: stops at the limit", {}, {0, -1}, 5000.0, {0, 2, 0}, {0, 2 - 10 * sMax, -10 * cMax}},
        {"sticks at rest", {}, {}, 1000.0, {0, 2, 0}, {0, 2, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Both sticks are written in each case, so no push is left over from the case before.
        pad.move = c.move;
        pad.look = c.look;
        platform::NextInputFrame();
        camera.Update(c.elapsedMs);
        EXPECT_NEAR(glm::length(camera.position - c.position), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(camera.viewPoint - c.viewPoint), 0.0f, 1e-4f);
    }
}

TEST_F(CameraTest, ForwardFollowsPitchSidewaysKeepsHeight)
{
    camera.SetPose({1, 1, 1}, {4, 5, 1}, {0, 1, 0}); // looking up at 3-4-5 slope
    camera.speed = 1.0f;
    // Five units along (0.6, 0.8, 0) add (3, 4, 0) to the eye at (1, 1, 1).
    camera.MoveAlongView(5.0);
    EXPECT_NEAR(camera.position.x, 4.0f, 1e-5f);
    EXPECT_NEAR(camera.position.y, 5.0f, 1e-5f);

    // MoveSideways goes along the side vector, which Update refreshes; zero milliseconds keep the
    // pose as it is.
    camera.Update(0.0);
    const float heightEye = camera.position.y, heightView = camera.viewPoint.y;
    camera.MoveSideways(3.0);
    // The side vector is perpendicular to the up vector, so even a pitched view slides level and
    // the heights match exactly.
    EXPECT_EQ(camera.position.y, heightEye);
    EXPECT_EQ(camera.viewPoint.y, heightView);
    EXPECT_NEAR(camera.position.z, 4.0f, 1e-5f); // the side of a view along +x is +z
}

TEST_F(CameraTest, Projections)
{
    // Maps pixels to clip space: x from 0 to 800 and y from 0 to 600 each become -1 to 1.
    camera.SetOrthographic(800.0f, 600.0f);
    const glm::vec4 centre = camera.orthographic * glm::vec4(400, 300, 0, 1);
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.orthographic[0][0], 2.0f / 800.0f);
    EXPECT_FLOAT_EQ(camera.orthographic[1][1], 2.0f / 600.0f);
    EXPECT_FLOAT_EQ(camera.orthographic[2][2], -1.0f);
    // The translation column puts pixel (0, 0) at the corner (-1, -1).
    EXPECT_EQ(camera.orthographic[3], glm::vec4(-1, -1, 0, 1));

    camera.SetPerspective(0.7853982f, 4.0f / 3.0f, 0.5f, 5000.0f);
    EXPECT_EQ(camera.perspective, glm::perspective(0.7853982f, 4.0f / 3.0f, 0.5f, 5000.0f));
    // A point on the near plane, 0.5 in front of the eye, which looks along -z.
    const glm::vec4 nearPoint = camera.perspective * glm::vec4(0, 0, -0.5f, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f); // clip depth -1 to 1
}

} // namespace
