// The street lamps light the road at night, each one its own stretch. The night
// picture alone would not show it: one dark lamp among sixteen changes too few
// pixels for a whole-frame tolerance. So each lamp is looked at on its own,
// from above the road beside it, once as the night left it and once switched
// off, and the road there must be clearly brighter with the lamp on.
#include "SceneFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>

#include <limits>

using scenetest::SceneTest;

namespace {

// A small picture with the game window's shape: the lit patch covers many
// pixels even so, and the sixteen pairs of frames stay cheap to draw.
constexpr int kW = 200;
constexpr int kH = 150;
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

class StreetLamps : public SceneTest {
protected:
    // Mean of R + G + B over a square of the frame round where `point` is drawn.
    double BrightnessAround(const glm::vec3& point)
    {
        testsupport::OffscreenTarget target(kW, kH);
        app->Render();
        const std::vector<uint8_t> pixels = target.ReadPixels();

        const glm::mat4 view = glm::lookAt(app->camera->position, app->camera->viewPoint, app->camera->upVector);
        const glm::vec4 clip = app->camera->perspective * view * glm::vec4(point, 1.0f);
        const int cx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
        const int cy = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kH); // rows are bottom first
        EXPECT_TRUE(cx >= kHalfBox && cx < kW - kHalfBox && cy >= kHalfBox && cy < kH - kHalfBox)
            << "the road point is drawn at (" << cx << ", " << cy << "), not inside the picture";
        double sum = 0.0;
        int count = 0;
        for (int y = std::max(cy - kHalfBox, 0); y <= std::min(cy + kHalfBox, kH - 1); ++y) {
            for (int x = std::max(cx - kHalfBox, 0); x <= std::min(cx + kHalfBox, kW - 1); ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
                sum += p[0] + p[1] + p[2];
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    }
};

TEST_F(StreetLamps, AtNightEachLampLightsTheRoadBelowIt)
{
    Drive(1, 16.0, platform::Key::H);
    ASSERT_FALSE(app->isDay);
    ASSERT_FALSE(app->streetLamps.empty());

    for (size_t i = 0; i < app->streetLamps.size(); ++i) {
        SCOPED_TRACE("lamp " + std::to_string(i));
        PointLight& lamp = *app->streetLamps[i];
        const float d = NearestDistance(*app->path, lamp.position);
        const glm::vec3 road = app->path->PointAt(d, glm::vec2(0.0f));
        const glm::vec3 ahead = glm::normalize(app->path->TangentAt(d));
        // High above the road, a little behind, looking down at the spot under the lamp.
        app->camera->SetPose(road - 8.0f * ahead + glm::vec3(0.0f, 10.0f, 0.0f), road, glm::vec3(0.0f, 1.0f, 0.0f));

        const int asNightLeftIt = lamp.isOn;
        const double lit = BrightnessAround(road);
        lamp.isOn = 0;
        const double dark = BrightnessAround(road);
        lamp.isOn = asNightLeftIt;
        std::printf("lamp %zu: road at %.0f, lit %.1f, dark %.1f\n", i, d, lit, dark);
        EXPECT_GT(lit, dark + 30.0) << "the road under the lamp is " << lit << " with the lamp as night left it, "
                                    << dark << " with the lamp off";
    }
}
