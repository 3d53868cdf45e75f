// Which lights a draw's box gets: every light that can reach some point of the
// box, and none that cannot. A light left out where it reaches would darken
// part of the picture; one let in where it cannot reach only costs time.
#include "LightProbe.h"

#include "lighting/LightRegistry.h"
#include "render/Frustum.h"

#include "support/Lamps.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>

using lightingtest::RegistryGuard;

TEST(LightSelection, LightsThatCanReachTheBoxAndNoOthers)
{
    RegistryGuard guard;
    // The box: the ground tile from (0, 0, 0) to (10, 0, 10).
    const glm::vec3 low(0.0f), high(10.0f, 0.0f, 10.0f);
    struct Case {
        const char* what;
        glm::vec3 position;
        float range;
        int isOn;
        bool selected;
    };
    const Case cases[] = {
        {"above the middle, in range", {5, 4, 5}, 5.0f, 1, true},
        {"above the middle, switched off", {5, 4, 5}, 5.0f, 0, false},
        {"beside an edge, just reaching it", {-3, 0, 5}, 3.0f, 1, true},
        {"off a corner, reaching only past it", {-3, 0, -3}, 4.0f, 1, false},
        {"off a corner, reaching it", {-3, 0, -3}, 4.3f, 1, true},
        {"far away", {100, 5, 100}, 20.0f, 1, false},
    };
    for (const Case& c : cases)
        testsupport::AddLamp(c.position, c.range, c.isOn);
    const LightSelection selection = LightsReaching(low, high);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ((selection.points >> i) & 1u, cases[i].selected ? 1u : 0u) << cases[i].what;

    // Spot lamps also need an aim; the shaders leave out lights past their arrays.
    auto aimed = std::make_shared<SpotLight>();
    aimed->position = glm::vec3(5, 1, 5);
    aimed->range = 5.0f;
    aimed->direction = glm::vec3(0, -1, 0);
    auto unaimed = std::make_shared<SpotLight>(*aimed);
    unaimed->direction = glm::vec3(0.0f);
    AddLight(aimed);
    AddLight(unaimed);
    EXPECT_EQ(LightsReaching(low, high).spots, 1u);
    for (int i = 0; i < 20; ++i)
        AddLight(std::make_shared<PointLight>(*pointLights[0]));
    EXPECT_EQ(LightsReaching(low, high).points >> 16, 0u) << "only the first 16 point lights exist in the shaders";
}

TEST(LightSelection, FrustumKeepsWhatMayShowAndDropsWhatCannot)
{
    // Looking down -z from the origin.
    const glm::mat4 clip = glm::perspective(glm::radians(60.0f), 4.0f / 3.0f, 0.5f, 100.0f);
    const Frustum view(clip);
    struct Case {
        const char* what;
        glm::vec3 low, high;
        bool shows;
    };
    const Case cases[] = {
        {"ahead", {-1, -1, -11}, {1, 1, -9}, true},
        {"behind", {-1, -1, 9}, {1, 1, 11}, false},
        {"past the far plane", {-1, -1, -200}, {1, 1, -150}, false},
        {"far off to the right", {50, -1, -11}, {60, 1, -9}, false},
        {"straddling the left edge", {-20, -1, -11}, {-5, 1, -9}, true},
        {"round the eye", {-1, -1, -1}, {1, 1, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.MayShow(c.low, c.high), c.shows) << c.what;
}
