// What the shared lighting function makes of the lights, read back as colours.
// The surface point is the origin facing up with albedo 0.5 unless a case says
// otherwise; every light has ambient, diffuse and specular 0 unless set.
#include "LightProbe.h"

#include "support/Fakes.h"
#include "support/GLContext.h"

#include <cmath>
#include <functional>
#include <memory>

using lightingtest::LightProbe;
using lightingtest::RegistryGuard;

namespace {

template <typename LightType>
std::shared_ptr<LightType> Dark()
{
    // White light lets a case's expected value be worked out from albedo, factor and angle alone.
    // isOn keeps its default, which the cases that expect light rely on.
    auto light = std::make_shared<LightType>();
    light->color = glm::vec4(1.0f);
    light->ambient = 0.0f;
    light->diffuse = 0.0f;
    light->specular = 0.0f;
    return light;
}

// The direction is the way the light travels, so (0, -1, 0) meets the upward-facing surface head
// on. It is passed on without being normalised.
std::shared_ptr<DirectionalLight> Sun(const glm::vec3& direction)
{
    auto sun = Dark<DirectionalLight>();
    sun->direction = direction;
    return sun;
}

// A lamp 2 units above the origin, lighting it head on.
template <typename LightType>
std::shared_ptr<LightType> Lamp()
{
    auto lamp = Dark<LightType>();
    lamp->position = glm::vec3(0.0f, 2.0f, 0.0f);
    lamp->diffuse = 1.0f;
    lamp->range = 20.0f;
    // At distance 2 the divisor is 1 + 0 * 2 + 0.5 * 4 = 3, so the albedo of 0.5 comes out as
    // about 0.167.
    lamp->attenuation = {1.0f, 0.0f, 0.5f};
    return lamp;
}

std::shared_ptr<SpotLight> DownLight(float cutOff)
{
    auto spot = Lamp<SpotLight>();
    // Without falloff over distance, only the angles decide the result.
    spot->attenuation = {1.0f, 0.0f, 0.0f};
    // The length of 3 is deliberate input: full strength on the axis is expected although the aim
    // is not a unit vector.
    spot->direction = glm::vec3(0.0f, -3.0f, 0.0f);
    // In radians, measured from the axis to the edge of the cone; 0.6981317 is 40 degrees.
    spot->cutOffAngle = cutOff;
    spot->expFactor = 1.0f;
    return spot;
}

struct Case {
    const char* what;
    // Called inside the test's loop, after the lists are emptied, so each case builds its own
    // lights.
    std::function<void()> addLights;
    float expected; // grey level of the lit albedo-0.5 surface
};

} // namespace

class LightingShader : public testsupport::GLTest {};

TEST_F(LightingShader, LightKindsOnOneSurfacePoint)
{
    const float rad50 = 50.0f * 3.14159265f / 180.0f;
    const Case cases[] = {
        {"no lights", [] {}, 0.0f},
        {"sun straight down: ambient plus diffuse",
         [] {
             auto sun = Sun({0.0f, -1.0f, 0.0f});
             sun->ambient = 0.2f;
             sun->diffuse = 0.5f;
             AddLight(sun);
         },
         0.5f * (0.2f + 0.5f)},
        {"the sun's (1, -2, 1) is normalised first",
         [] {
             // The cosine to the normal is 2 / sqrt(6), about 0.816, which gives 0.408.
             // Unnormalised, it would be 2 and the pixel would saturate.
             auto sun = Sun({1.0f, -2.0f, 1.0f});
             sun->diffuse = 1.0f;
             AddLight(sun);
         },
         0.5f * 2.0f / std::sqrt(6.0f)},
        {"night dims the sun's colour",
         [] {
             auto sun = Sun({0.0f, -1.0f, 0.0f});
             sun->diffuse = 1.0f;
             sun->color = glm::vec4(0.3f);
             AddLight(sun);
         },
         0.5f * 0.3f},
        {"a sun that is off gives nothing",
         [] {
             auto sun = Sun({0.0f, -1.0f, 0.0f});
             sun->ambient = 1.0f;
             sun->diffuse = 1.0f;
             sun->isOn = 0;
             AddLight(sun);
         },
         0.0f},
        {"highlight straight back to the eye is the specular factor, not tinted by the albedo",
         [] {
             // Light, normal and eye are in one line, so the highlight's cosine is 1 and the
             // shininess has no effect. Tinting by the albedo would give 0.15 instead of 0.3.
             auto sun = Sun({0.0f, -1.0f, 0.0f});
             sun->specular = 0.3f;
             AddLight(sun);
         },
         0.3f},
        {"point lamp at distance 2 with attenuation (1, 0, 0.5)", [] { AddLight(Lamp<PointLight>()); },
         0.5f / (1.0f + 0.5f * 4.0f)},
        {"point lamp beyond its range",
         [] {
             // The lamp is 2 units away, past the range of 1.5; by attenuation alone it would
             // still give 0.167.
             auto lamp = Lamp<PointLight>();
             lamp->range = 1.5f;
             AddLight(lamp);
         },
         0.0f},
        {"a lamp that is off keeps its place; the next one still lights",
         [] {
             auto off = Lamp<PointLight>();
             off->isOn = 0;
             AddLight(off);
             AddLight(Lamp<PointLight>());
         },
         0.5f / 3.0f},
        {"point lamp and sun add up",
         [] {
             AddLight(Lamp<PointLight>());
             auto sun = Sun({0.0f, -1.0f, 0.0f});
             sun->ambient = 0.2f;
             AddLight(sun);
         },
         0.5f / 3.0f + 0.5f * 0.2f},
        {"spot on its axis: full strength", [] { AddLight(DownLight(0.6981317f)); }, 0.5f},
        {"spot 45 degrees off its axis, outside a 40-degree half-angle",
         [] {
             // From (2, 2, 0) straight down, the origin lies 45 degrees off the axis.
             auto spot = DownLight(0.6981317f);
             spot->position = glm::vec3(2.0f, 2.0f, 0.0f);
             AddLight(spot);
         },
         0.0f},
        {"spot 45 degrees off its axis, inside a 50-degree half-angle: fades towards the edge",
         [rad50] {
             // The surface cosine is 0.707 and the fade is (0.707 - 0.643) / (1 - 0.643), about
             // 0.18, so the grey is roughly 0.5 * 0.707 * 0.18 = 0.064.
             auto spot = DownLight(rad50);
             spot->position = glm::vec3(2.0f, 2.0f, 0.0f);
             AddLight(spot);
         },
         0.5f * std::sqrt(0.5f) * (std::sqrt(0.5f) - std::cos(rad50)) / (1.0f - std::cos(rad50))},
        {"spot not aimed yet (zero direction)",
         [] {
             auto spot = DownLight(0.6981317f);
             // A zero vector cannot be normalised, so this case pins the result to black.
             spot->direction = glm::vec3(0.0f);
             AddLight(spot);
         },
         0.0f},
        {"spot that is off",
         [] {
             auto spot = DownLight(0.6981317f);
             spot->isOn = 0;
             AddLight(spot);
         },
         0.0f},
    };

    testsupport::MessageRecorder boxes;
    // A local is enough here: it is made after the fixture's SetUp and gone before its TearDown.
    // All cases share the one program.
    LightProbe probe;
    ASSERT_TRUE(probe.program.Valid());
    ASSERT_TRUE(boxes.messages.empty()) << boxes.messages.front().text;
    testsupport::OffscreenTarget target(4, 4);
    for (const Case& c : cases) {
        // Made anew in each round, so one case's lights do not add to the next one's.
        RegistryGuard guard;
        c.addLights();
        // Magenta is not grey, so a draw that leaves the target untouched fails in at least one
        // channel, even where black is expected.
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        probe.Draw(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.5f), 16.0f, glm::vec3(0.0f, 5.0f, 0.0f));
        const std::vector<uint8_t> pixels = target.ReadPixels();
        // Every pixel gets the same colour, so the first one's red, green and blue will do.
        // Rounding to 8 bits costs up to half a step of 1/255; the tolerance leaves one more for
        // the shader's arithmetic.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixels[channel] / 255.0f, c.expected, 1.5f / 255.0f) << c.what << ", channel " << channel;
    }
}
