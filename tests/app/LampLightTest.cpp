// The lamps light the road at night: each street lamp its own stretch, the
// car's two lamps the road ahead of the car. The night picture alone would not
// show it: one dark lamp among sixteen changes too few pixels for a
// whole-frame tolerance. So each lamp is looked at on its own, from above the
// road it should light, once as the game left it and once switched off, and
// the road there must be clearly brighter with the lamp on; where it should
// not reach, switching it off must change nothing. The street lights, rings and
// car, each drawn with just the lights that reach it, look as they do lit by
// every light.
#include "SceneFixture.h"

#include "scenery/ObjectGroupRenderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <limits>

using scenetest::SceneTest;

namespace {

// A small picture with the game window's shape: the lit patch covers many
// pixels even so, and the sixteen pairs of frames stay cheap to draw.
constexpr int kLampW = 200;
constexpr int kLampH = 150;
constexpr int kHalfBox = 6;

// The distance along the course at which the road's centre line comes nearest
// to `point`, seen from above.
float NearestDistance(const Path& path, const glm::vec3& point)
{
    float best = 0.0f, bestSquared = std::numeric_limits<float>::max();
    for (float d = 0.0f; d <= path.TotalLength(); d += 0.25f) {
        const glm::vec3 p = path.PointAt(d, glm::vec2(0.0f));
        const float squared = (p.x - point.x) * (p.x - point.x) + (p.z - point.z) * (p.z - point.z);
        if (squared < bestSquared) {
            bestSquared = squared;
            best = d;
        }
    }
    return best;
}

} // namespace

class LampLight : public SceneTest {
protected:
    // Mean of R + G + B over a square of the frame round where `point` is drawn.
    double BrightnessAround(const glm::vec3& point)
    {
        testsupport::OffscreenTarget target(kLampW, kLampH);
        app->Render();
        const std::vector<uint8_t> pixels = target.ReadPixels();

        const glm::mat4 view = glm::lookAt(app->camera->position, app->camera->viewPoint, app->camera->upVector);
        const glm::vec4 clip = app->camera->perspective * view * glm::vec4(point, 1.0f);
        const int cx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kLampW);
        const int cy = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kLampH); // rows are bottom first
        EXPECT_TRUE(cx >= kHalfBox && cx < kLampW - kHalfBox && cy >= kHalfBox && cy < kLampH - kHalfBox)
            << "the road point is drawn at (" << cx << ", " << cy << "), not inside the picture";
        double sum = 0.0;
        int count = 0;
        for (int y = std::max(cy - kHalfBox, 0); y <= std::min(cy + kHalfBox, kLampH - 1); ++y) {
            for (int x = std::max(cx - kHalfBox, 0); x <= std::min(cx + kHalfBox, kLampW - 1); ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * kLampW + x) * 4];
                sum += p[0] + p[1] + p[2];
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    }

    struct Seen {
        double lit, dark;
    };

    // The road's centre at distance `d`, seen from high above and a little
    // behind, with the lamps as the game left them and then with `lamps` off.
    Seen RoadWithAndWithout(float d, std::initializer_list<int*> lamps)
    {
        const glm::vec3 road = app->path->PointAt(d, glm::vec2(0.0f));
        const glm::vec3 ahead = glm::normalize(app->path->TangentAt(d));
        app->camera->SetPose(road - 8.0f * ahead + glm::vec3(0.0f, 10.0f, 0.0f), road, glm::vec3(0.0f, 1.0f, 0.0f));
        Seen seen{};
        seen.lit = BrightnessAround(road);
        std::vector<int> kept;
        for (int* isOn : lamps) {
            kept.push_back(*isOn);
            *isOn = 0;
        }
        seen.dark = BrightnessAround(road);
        auto k = kept.begin();
        for (int* isOn : lamps)
            *isOn = *k++;
        return seen;
    }
};

TEST_F(LampLight, AtNightEachStreetLampLightsTheRoadBelowIt)
{
    Drive(1, 16.0, platform::Key::H);
    ASSERT_FALSE(app->isDay);
    ASSERT_FALSE(app->streetLamps.empty());

    for (size_t i = 0; i < app->streetLamps.size(); ++i) {
        SCOPED_TRACE("lamp " + std::to_string(i));
        PointLight& lamp = *app->streetLamps[i];
        const float d = NearestDistance(*app->path, lamp.position);
        const Seen below = RoadWithAndWithout(d, {&lamp.isOn});
        // Further on, where the road is 30 units from the lamp, its light has ended.
        float far = d;
        while (glm::distance(app->path->PointAt(far, glm::vec2(0.0f)), lamp.position) < 30.0f)
            far += 0.5f;
        const Seen beyond = RoadWithAndWithout(far, {&lamp.isOn});
        std::printf("lamp %zu: road at %.0f, lit %.1f, dark %.1f; at %.0f, lit %.1f, dark %.1f\n", i, d, below.lit,
                    below.dark, far, beyond.lit, beyond.dark);
        EXPECT_GT(below.lit, below.dark + 30.0) << "the road under the lamp is " << below.lit
                                                << " with the lamp as night left it, " << below.dark << " with it off";
        EXPECT_NEAR(beyond.lit, beyond.dark, 1.0) << "the lamp still lights the road at " << far;
    }
}

// At the start line, 40 units from the nearest street lamp, so only the car's
// own lamps can light the road round it.
TEST_F(LampLight, AtNightTheCarsLampsLightTheRoadAheadOfTheCarAndNotBehindIt)
{
    Drive(1, 16.0, platform::Key::H);
    ASSERT_FALSE(app->isDay);
    PlayerController& car = *app->player;
    ASSERT_EQ(car.leftLamp->isOn, 1) << "the car's lamps start on";

    struct Spot {
        const char* where;
        float along; // from the car, along the road
        bool lit;
    };
    for (const Spot& spot : {Spot{"ahead of the car", 6.0f, true}, Spot{"beyond the beam's reach", 30.0f, false},
                             Spot{"behind the car", -4.0f, false}}) {
        SCOPED_TRACE(spot.where);
        const Seen seen = RoadWithAndWithout(car.distance + spot.along, {&car.leftLamp->isOn, &car.rightLamp->isOn});
        std::printf("road %s: lamps on %.1f, off %.1f\n", spot.where, seen.lit, seen.dark);
        if (spot.lit)
            EXPECT_GT(seen.lit, seen.dark + 30.0) << "lamps on " << seen.lit << ", off " << seen.dark;
        else
            EXPECT_NEAR(seen.lit, seen.dark, 1.0) << "lamps on " << seen.lit << ", off " << seen.dark;
    }
}

// A draw given too few of the lights that reach it shows darker where the
// missing light falls; a whole-frame tolerance would let one lamp's share on a
// post pass, so the frames are compared pixel by pixel. The sized programs do
// the same arithmetic in the same order (llvmpipe gives the same bytes); a
// channel or two of rounding is left to other drivers.
TEST_F(LampLight, AtNightTheLitModelsLookAsWithEveryLight)
{
    Drive(1, 16.0, platform::Key::H);
    ASSERT_FALSE(app->isDay);
    // Between the street lights at 200 (left) and 250 (right), with the car's
    // lamps on the nearer one.
    while (app->player->distance < 188.0f)
        Drive(1, 100.0);
    ObjectGroupRenderer* groups[] = {app->streetLights.get(), app->floaties.get()};
    for (ObjectGroupRenderer* group : groups)
        ASSERT_NE(group->slotPrograms, nullptr);
    ASSERT_NE(app->player->slotPrograms, nullptr);

    // The street light at 200, left of the road (its lamp is the fourth), and the car.
    const glm::vec3 post = app->streetLights->transforms[3].position;
    const glm::vec3 car = app->player->position;
    const Path& path = *app->path;
    struct View {
        const char* what;
        glm::vec3 eye, at;
    };
    const View views[] = {
        {"the street light and the car from ahead", path.PointAt(215.0f, glm::vec2(0.0f, 3.0f)), (post + car) * 0.5f},
        {"the street light close up", path.PointAt(204.0f, glm::vec2(0.0f, 3.0f)), post + glm::vec3(0.0f, 2.0f, 0.0f)},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.what);
        app->camera->SetPose(view.eye, view.at, glm::vec3(0.0f, 1.0f, 0.0f));
        const std::vector<uint8_t> sized = Frame();
        LightSlotPrograms* kept = app->player->slotPrograms;
        for (ObjectGroupRenderer* group : groups)
            group->slotPrograms = nullptr;
        app->player->slotPrograms = nullptr;
        const std::vector<uint8_t> every = Frame();
        for (ObjectGroupRenderer* group : groups)
            group->slotPrograms = kept;
        app->player->slotPrograms = kept;

        ASSERT_EQ(sized.size(), every.size());
        constexpr int kRounding = 2;
        int differing = 0, worst = 0;
        for (size_t i = 0; i < sized.size(); ++i) {
            const int difference = std::abs(int(sized[i]) - int(every[i]));
            differing += difference > kRounding ? 1 : 0;
            worst = std::max(worst, difference);
        }
        EXPECT_EQ(differing, 0) << "channels differ from the frame with every light, by up to " << worst;
    }
}
