// The player's car without a window: the start pose on the course, steering
// within the road (keys, d-pad and stick), the F latch for the lamps, the distance per frame, and the
// heading straight along z.
#include "gameplay/PlayerController.h"
#include "lighting/LightRegistry.h"
#include "platform/KeyLayout.h"
#include "platform/Keyboard.h"
#include "track/CourseLayout.h"
#include "track/LineSegment.h"

#include "scenery/VectorExpect.h"
#include "support/Fakes.h"
#include "support/KeyEvents.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using vectortest::ExpectVec3;
using platform::Key;
using testsupport::ScriptedKeyboard;

std::shared_ptr<ParticleSystem> Rain()
{
    ParticleSystemSettings settings;
    settings.capacity = 10;
    return std::make_shared<ParticleSystem>(settings, nullptr);
}

std::shared_ptr<Path> StraightPath(glm::vec3 from, glm::vec3 to)
{
    return std::make_shared<Path>(std::vector<std::shared_ptr<PathSegment>>{std::make_shared<LineSegment>(from, to, 2)});
}

} // namespace

TEST(PlayerController, StartsOnTheFirstPieceWithItsLampsAndTheRainAhead)
{
    ScriptedKeyboard keys;
    const size_t lampsBefore = spotLights.size();
    auto rain = Rain();
    PlayerController car(BuildCoursePath(), nullptr, nullptr, rain);

    ASSERT_EQ(spotLights.size(), lampsBefore + 2);
    EXPECT_EQ(spotLights[lampsBefore], car.leftLamp);
    EXPECT_EQ(spotLights[lampsBefore + 1], car.rightLamp);
    EXPECT_NE(car.leftLamp, car.rightLamp);
    // What the lamps light is seen in the game's night picture (tests/app/LampLightTest.cpp).
    EXPECT_EQ(car.leftLamp->isOn, 1);
    EXPECT_EQ(car.rightLamp->isOn, 1);

    car.Update(0.0f);
    EXPECT_EQ(car.distance, 10.0f);
    ExpectVec3(car.position, {-20.0f, 0.8f, -200.0f});
    ExpectVec3(car.centre, {-20.0f, 0.0f, -200.0f});
    ExpectVec3(car.forward, {1.0f, 0.0f, 0.0f});
    ExpectVec3(car.rotationAxis, {0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(car.rotationAngle, glm::half_pi<float>());
    ExpectVec3(car.side, {0.0f, 0.0f, -1.0f});
    ExpectVec3(rain->position, {-15.0f, 10.0f, -200.0f});
    ExpectVec3(glm::vec3(rain->modelMatrix[3]), {-15.0f, 10.0f, -200.0f});
    ExpectVec3(car.leftLamp->position, {-19.0f, 0.5f, -200.5f});
    ExpectVec3(car.rightLamp->position, {-19.0f, 0.5f, -199.5f});
    EXPECT_EQ(car.leftLamp->direction, car.forward);
    EXPECT_EQ(car.rightLamp->direction, car.forward);
}

TEST(PlayerController, SteersWithinTheRoadAtFiveUnitsPerSecond)
{
    struct Case {
        const char* name;
        std::vector<Key> held;
        float startOffset;
        float frameMs;
        int frames;
        float expected;
        float stickX = 0.0f;             // a controller's left stick, -1 (left) to 1
        platform::KeyBits padHeld = 0;   // a controller's buttons, as keys
    };
    const Case cases[] = {
        {"left for a second at 60 Hz", {Key::Left}, 0.0f, 1000.0f / 60.0f, 60, 2.5f},
        {"A for a second in one frame", {Key::A}, 0.0f, 1000.0f, 1, 2.5f},
        {"left for a tenth", {Key::Left}, 0.0f, 20.0f, 5, 0.5f},
        {"right for a second from the left edge", {Key::Right}, 2.5f, 1000.0f / 30.0f, 30, -2.5f},
        {"D for a tenth", {Key::D}, 0.0f, 50.0f, 2, -0.5f},
        {"both, away from the limits", {Key::Left, Key::Right}, 1.0f, 16.0f, 10, 1.0f},
        {"A and D, away from the limits", {Key::A, Key::D}, -1.0f, 16.0f, 10, -1.0f},
        {"both near the left edge: clamp then step right", {Key::Left, Key::Right}, 2.4f, 100.0f, 1, 2.0f},
        {"no key", {}, 1.25f, 16.0f, 10, 1.25f},
        {"stick half left for a tenth", {}, 0.0f, 20.0f, 5, 0.25f, -0.5f},
        {"stick fully right for a tenth: as fast as a key", {}, 0.0f, 20.0f, 5, -0.5f, 1.0f},
        {"stick fully left for a second: held at the edge", {}, 0.0f, 1000.0f / 60.0f, 60, 2.5f, -1.0f},
        {"stick and key the same way: no faster than the key", {Key::Left}, 0.0f, 20.0f, 5, 0.5f, -1.0f},
        {"key left, stick a quarter right: left step, then right by the deflection", {Key::A}, 0.0f, 100.0f, 1,
         0.375f, 0.25f},
        {"d-pad left: the left arrow", {}, 0.0f, 20.0f, 5, 0.5f, 0.0f, platform::KeyBit(Key::Left)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedKeyboard keys;
        testsupport::ScriptedGamepad pad;
        for (Key k : c.held)
            keys.Press(k);
        pad.move.x = c.stickX;
        pad.held = c.padHeld;
        platform::NextInputFrame();
        PlayerController car(BuildCoursePath(), nullptr, nullptr, nullptr);
        car.lateralOffset = c.startOffset;
        for (int i = 0; i < c.frames; ++i)
            car.Update(c.frameMs);
        EXPECT_NEAR(car.lateralOffset, c.expected, 1e-4f);
    }
}

TEST(PlayerController, OnePressOfFSwitchesBothLampsOnce)
{
    ScriptedKeyboard keys;
    PlayerController car(BuildCoursePath(), nullptr, nullptr, nullptr);
    auto frame = [&car] {
        platform::NextInputFrame();
        car.Update(16.0f);
    };
    keys.Press(Key::F);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(car.leftLamp->isOn, 0);
    EXPECT_EQ(car.rightLamp->isOn, 0);
    keys.Release(Key::F);
    frame();
    keys.Press(Key::F);
    frame();
    EXPECT_EQ(car.leftLamp->isOn, 1);
    EXPECT_EQ(car.rightLamp->isOn, 1);
    // A frame that runs the car in several steps still switches once.
    keys.Release(Key::F);
    frame();
    keys.Press(Key::F);
    platform::NextInputFrame();
    for (int step = 0; step < 3; ++step)
        car.Update(16.0f);
    EXPECT_EQ(car.leftLamp->isOn, 0);

    // A lamp switched some other way is still switched relative to its own state.
    keys.Release(Key::F);
    frame();
    car.rightLamp->isOn = -3;
    keys.Press(Key::F);
    frame();
    EXPECT_EQ(car.leftLamp->isOn, 1);
    EXPECT_EQ(car.rightLamp->isOn, 1);
}

TEST(PlayerController, DrivesTenUnitsPerSecondWhateverTheFrameRate)
{
    ScriptedKeyboard keys;
    PlayerController car(BuildCoursePath(), nullptr, nullptr, nullptr);
    car.Update(16.7f);
    EXPECT_NEAR(car.distance, 10.167f, 1e-5f);
    for (int i = 0; i < 59; ++i)
        car.Update(16.7f);
    EXPECT_NEAR(car.distance, 10.0f + 60 * 0.167f, 1e-3f);
    ExpectVec3(car.centre, car.path->PointAt(car.distance, glm::vec2(0.0f)));
}

TEST(PlayerController, HeadingStraightAlongZIsAPlainOrHalfTurnWithoutNaN)
{
    ScriptedKeyboard keys;
    struct Case {
        glm::vec3 to;
        float angle;
        glm::vec3 side;
    };
    // +z: identity, the car's +x stays +x; -z: half turn about y, +x becomes -x.
    const Case cases[] = {{{0, 0, 100}, 0.0f, {1, 0, 0}}, {{0, 0, -100}, glm::pi<float>(), {-1, 0, 0}}};
    for (const Case& c : cases) {
        PlayerController car(StraightPath(glm::vec3(0.0f), c.to), nullptr, nullptr, nullptr);
        car.Update(16.0f);
        EXPECT_FALSE(std::isnan(car.rotationAngle));
        EXPECT_FLOAT_EQ(car.rotationAngle, c.angle);
        EXPECT_EQ(car.rotationAxis, glm::vec3(0.0f, 1.0f, 0.0f));
        ExpectVec3(car.side, c.side, 1e-6f);
        // The driver's left is still where the path puts a positive offset.
        const glm::vec3 left = car.path->PointAt(car.distance, glm::vec2(1.0f, 0.0f)) - car.centre;
        ExpectVec3(car.side, left, 1e-5f);
    }
}

// Through the window's keyboard, which goes by the player's keys: with the
// steering bound to J and L, J steers as Left did, A no more, and the arrows
// (the menu's keys) as ever. Before the window starts no key has a label, so
// each is found by its place.
TEST(PlayerController, SteersWithTheKeysThePlayerBound)
{
    using platform::KeyBindings;
    using platform::KeyLayout;
    KeyBindings jl;
    jl.Bind(KeyBindings::Action::SteerLeft, {KeyLayout::PlaceNamed("J"), 0});
    jl.Bind(KeyBindings::Action::SteerRight, {KeyLayout::PlaceNamed("L"), 0});
    const struct {
        const char* key;
        const KeyBindings& bindings;
        float left;
        float right;
    } cases[] = {
        {"Left", KeyBindings{}, 1.0f, 0.0f},
        {"A", KeyBindings{}, 1.0f, 0.0f},
        {"J", KeyBindings{}, 0.0f, 0.0f},
        {"J", jl, 1.0f, 0.0f},
        {"L", jl, 0.0f, 1.0f},
        {"A", jl, 0.0f, 0.0f},
        {"Left", jl, 1.0f, 0.0f},
        {"D", jl, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.bindings == KeyBindings{} ? " by default" : " bound to J and L"));
        platform::SetKeyboard(nullptr);
        platform::SetKeyBindings(c.bindings);
        testsupport::NoteKeyDownAt(c.key);
        platform::NextInputFrame();
        const PlayerController::Steering steering = PlayerController::SteeringFromInput();
        EXPECT_EQ(steering.left, c.left);
        EXPECT_EQ(steering.right, c.right);
    }
    platform::SetKeyBindings(KeyBindings{});
    platform::SetKeyboard(nullptr);
}
