// The ghost car in the real scene: a fixed best lap, and the current lap's time
// set so that the ghost stands at a known place ahead of the car, which keeps
// to the right edge, and at the left edge. Its pixels show there and nowhere else; where it is not to be drawn the
// frame is the one without a best lap, to the bit.
#include "SceneFixture.h"

#include "gameplay/LapRecording.h"
#include "render/MatrixStack.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using scenetest::kHeight;
using scenetest::kWidth;

namespace {

// 10 s: steering left for its first `leftFrames` x 25 ms (20: 0.5 s, to the
// road's left edge), then straight on.
std::shared_ptr<const LapRecording> FixedLap(int leftFrames = 20)
{
    auto lap = std::make_shared<LapRecording>();
    for (int i = 0; i < 400; ++i) {
        LapRecording::Frame frame;
        frame.frameMs = 25.0f;
        frame.held = i < leftFrames ? platform::KeyBit(platform::Key::Left) : 0;
        lap->frames.push_back(frame);
    }
    return lap;
}

// 1.2 s into the fixed lap: 12 units on from the start at 10, at the left edge.
constexpr double kLapMs = 1200.0;
constexpr float kGhostDistance = 22.0f;
constexpr float kGhostOffset = PlayerController::kMaxLateralOffset;

// The largest difference of any colour channel at pixel i of two RGBA frames.
int Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t i)
{
    int most = 0;
    for (size_t c = 0; c < 3; ++c)
        most = std::max(most, std::abs(a[i * 4 + c] - b[i * 4 + c]));
    return most;
}

struct PixelBox {
    int left = kWidth, right = -1, bottom = kHeight, top = -1; // rows counted from the bottom
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

class GhostPicture : public scenetest::SceneTest {
protected:
    void TearDown() override
    {
        if (app) {
            app->files.bestLap = nullptr;
            app->lap.ms = 0.0;
        }
        SceneTest::TearDown();
    }

    // Where a box around the car at (distance, offset) falls in the frame, a
    // few pixels to spare: the car is under 2 units wide, 4 long and 2 high.
    PixelBox Projected(float distance, float offset) const
    {
        MatrixStack view;
        view.LookAt(app->camera->position, app->camera->viewPoint, app->camera->upVector);
        const glm::mat4 toClip = app->camera->perspective * view.Top();
        PixelBox box;
        for (float along : {-2.5f, 2.5f})
            for (float side : {-1.5f, 1.5f})
                for (float up : {-0.5f, 2.5f}) {
                    const glm::vec4 clip = toClip * glm::vec4(app->path->PointAt(distance + along,
                                                                                 glm::vec2(offset + side, up)), 1.0f);
                    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                    const int x = static_cast<int>((ndc.x + 1.0f) * 0.5f * kWidth);
                    const int y = static_cast<int>((ndc.y + 1.0f) * 0.5f * kHeight);
                    box.left = std::min(box.left, x - 4);
                    box.right = std::max(box.right, x + 4);
                    box.bottom = std::min(box.bottom, y - 4);
                    box.top = std::max(box.top, y + 4);
                }
        return box;
    }

    // The frames differ by a car's worth of pixels inside `ghost` and by none outside it.
    static void ExpectGhostOnlyIn(const PixelBox& ghost, const std::vector<uint8_t>& with,
                                  const std::vector<uint8_t>& without)
    {
        int shown = 0;
        int elsewhere = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int difference = Difference(with, without, static_cast<size_t>(y) * kWidth + x);
                if (ghost.Holds(x, y))
                    shown += difference > 24 ? 1 : 0;
                else
                    elsewhere += difference > 4 ? 1 : 0;
            }
        EXPECT_GT(shown, 400) << "a car's worth of pixels";
        EXPECT_EQ(elsewhere, 0);
    }
};

} // namespace

TEST_F(GhostPicture, TheGhostShowsWhereTheBestLapWasAtThisMomentOfTheLap)
{
    app->player->lateralOffset = -PlayerController::kMaxLateralOffset;
    Drive(3, 16.0);
    app->lap.ms = kLapMs;
    const std::vector<uint8_t> without = Frame();
    app->files.bestLap = FixedLap();
    const std::vector<uint8_t> with = Frame();

    const PixelBox ghost = Projected(kGhostDistance, kGhostOffset);
    ASSERT_TRUE(ghost.left > 0 && ghost.right < kWidth && ghost.bottom > 0 && ghost.top < kHeight)
        << "the ghost stands in view";
    const PixelBox car = Projected(app->player->distance, app->player->lateralOffset);
    ASSERT_FALSE(car.Holds((ghost.left + ghost.right) / 2, (ghost.bottom + ghost.top) / 2))
        << "the ghost stands clear of the car";
    ExpectGhostOnlyIn(ghost, with, without);

    // A new best lap, a new line to follow: this one kept to the centre line.
    app->files.bestLap = FixedLap(0);
    SCOPED_TRACE("the new best lap");
    ExpectGhostOnlyIn(Projected(kGhostDistance, 0.0f), Frame(), without);
}

TEST_F(GhostPicture, NoGhostWhereItIsNotToBeDrawn)
{
    struct Case {
        const char* name;
        std::function<void(Application&)> arrange;
    };
    const Case cases[] = {
        {"the setting off", [](Application& a) { a.settings.ghost = false; }},
        {"the end screen", [](Application& a) { a.finished = true; }},
        {"the best lap over", [](Application& a) { a.lap.ms = 10000.001; }},
        {"the car where the ghost is", [](Application& a) {
             a.player->distance = kGhostDistance;
             a.player->lateralOffset = kGhostOffset;
             a.player->Update(0.0f);
         }},
    };
    Drive(3, 16.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOfRace();
        Drive(3, 16.0);
        app->lap.ms = kLapMs;
        app->files.bestLap = nullptr;
        c.arrange(*app);
        const std::vector<uint8_t> without = Frame();
        app->files.bestLap = FixedLap();
        EXPECT_TRUE(Frame() == without);
    }
}
