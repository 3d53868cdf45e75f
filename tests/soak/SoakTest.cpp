// Ten laps with restarts in one process, in the game's own window and context,
// every frame updated and drawn. The game is handed a fixed frame time of
// 500 ms, so a lap is about 255 frames and no real time passes between them.
// A frame that long is more than the coins' pick-up window; the game still
// ends every lap the same way, which is what is checked, and the checks below
// hold whatever the frame time.
//
// Every draw call of the game is made, but a one-pixel scissor box keeps
// llvmpipe from shading the frame's half million fragments, most of a frame's
// cost there. None of the checks looks at a pixel: memory, GL errors and the
// game's state are the same whatever reaches the screen. The game never sets
// the scissor itself, so the box stays for the whole run.
//
// Memory, read at the end of every lap: the operator-new blocks alive must be
// exactly as many after the last lap as after the second (the first settles
// caches and the renderer's shader variants); resident memory may take a step
// now and then, since llvmpipe's per-draw blocks come from malloc's heap and
// where they fit depends on its threads' timing, but must not climb lap after
// lap. GL's debug output must report no error in the whole run, and every lap
// must end with the score and state of the first (the rain, which draws new
// random numbers every lap, aside).
#include "app/Application.h"
#include "gameplay/CoinController.h"
#include "gameplay/PlayerController.h"
#include "platform/Window.h"
#include "render/Camera.h"

#include "support/Fakes.h"
#include "support/GLContext.h"
#include "support/MemoryWatch.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <bitset>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kLaps = 10;
constexpr double kFrameMs = 500.0;
// The median change of trimmed resident memory from one lap to the next. A lap
// is about 255 frames, so a leak of 128 bytes a frame crosses it; the steps of
// the heap's high-water mark are a few of the nine changes at most.
constexpr long kMedianLapGrowthBytes = 32L * 1024;
constexpr size_t kMaxCoins = 128;
// A lap is about 255 frames at this frame time; far more means the race never ends.
constexpr int kMaxFramesPerLap = 600;

// What a lap leaves behind when it ends; it holds nothing on the heap, so that
// keeping one per lap does not move the count of live allocations.
struct LapEnd {
    int collected;
    std::bitset<kMaxCoins> coinsAlive;
    float distance, lateralOffset;
    glm::vec3 carPosition, cameraPosition;
    bool isDay;
};

LapEnd Snapshot(const Application& app)
{
    LapEnd end{app.coins->collected, {}, app.player->distance, app.player->lateralOffset,
               app.player->position, app.camera->position, app.isDay};
    for (size_t i = 0; i < app.coins->instances.size(); ++i)
        end.coinsAlive[i] = app.coins->instances[i].alive;
    return end;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

TEST(Soak, TenLapsWithRestartsKeepMemoryFlatGLCleanAndEveryLapTheSame)
{
    testsupport::ScriptedKeyboard keys;
    testsupport::MessageRecorder messages;

    // The start of Application::Run, without its loop.
    Application& app = Application::GetInstance();
    ASSERT_TRUE(app.OpenWindow()) << "no OpenGL 4.3 context";

    auto errors = std::make_unique<testsupport::GLDebugErrors>();
    // The callback must really hear errors, or a clean run would prove nothing.
    ASSERT_TRUE(errors->Hears()) << "GL debug output does not report errors";

    app.Initialise();
    app.active = true;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().caption << ": "
                                           << messages.messages.front().text;

    platform::EventQueue& events = platform::GetEventQueue();
    auto frame = [&] {
        platform::Event event;
        while (events.Poll(event)) {
        }
        app.frameTime = kFrameMs;
        app.Update();
        app.Render();
    };

    ASSERT_LE(app.coins->instances.size(), kMaxCoins);
    std::vector<LapEnd> ends;
    std::vector<long> resident, liveAllocations;
    ends.reserve(kLaps);
    resident.reserve(kLaps);
    liveAllocations.reserve(kLaps);
    for (int lap = 0; lap < kLaps; ++lap) {
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (!app.finished && frames < kMaxFramesPerLap) {
            frame();
            ++frames;
        }
        ASSERT_TRUE(app.finished) << "lap " << lap + 1 << " did not end within " << kMaxFramesPerLap << " frames";
        frame(); // the end screen drawn once
        ends.push_back(Snapshot(app));

        const std::optional<long> residentNow = testsupport::MemoryWatch::TrimmedResidentBytes();
        ASSERT_TRUE(residentNow) << "resident memory cannot be read from /proc/self/statm";
        resident.push_back(*residentNow);
        if (const std::optional<long> live = testsupport::MemoryWatch::LiveAllocations())
            liveAllocations.push_back(*live);
        std::printf("lap %d: %d frames in %.1f s, score %d, resident %.1f MB, %ld live allocations\n", lap + 1,
                    frames, Seconds(std::chrono::steady_clock::now() - start), app.coins->collected,
                    *residentNow / 1048576.0, liveAllocations.empty() ? -1L : liveAllocations.back());
        std::fflush(stdout);

        keys.Press(platform::Key::R);
        frame();
        keys.Release(platform::Key::R);
        ASSERT_FALSE(app.finished) << "R did not restart after lap " << lap + 1;
    }

    EXPECT_TRUE(messages.messages.empty());

    std::printf("median change of resident memory from lap to lap: %ld KB\n",
                testsupport::MemoryWatch::MedianStep(resident) / 1024);
    // Counted only outside AddressSanitizer, which is not where the soak runs.
    if (!liveAllocations.empty()) {
        EXPECT_EQ(liveAllocations.back(), liveAllocations[1])
            << "operator-new blocks alive after the last lap against after the second";
    }
    EXPECT_LT(testsupport::MemoryWatch::MedianStep(resident), kMedianLapGrowthBytes)
        << "resident memory grows lap after lap; after lap 1 " << resident.front() / 1024 << " KB, after lap "
        << kLaps << " " << resident.back() / 1024 << " KB";

    const LapEnd& first = ends.front();
    EXPECT_GT(first.collected, 0);
    for (size_t lap = 1; lap < ends.size(); ++lap) {
        const LapEnd& end = ends[lap];
        SCOPED_TRACE("lap " + std::to_string(lap + 1));
        EXPECT_EQ(end.collected, first.collected);
        EXPECT_EQ(end.coinsAlive, first.coinsAlive);
        EXPECT_EQ(end.distance, first.distance);
        EXPECT_EQ(end.lateralOffset, first.lateralOffset);
        EXPECT_EQ(end.carPosition, first.carPosition);
        EXPECT_EQ(end.isDay, first.isDay);
        // The follow camera glides, and the first lap begins from the set-up's
        // pose rather than a restart's, so its end may differ by rounding.
        EXPECT_NEAR(end.cameraPosition.x, first.cameraPosition.x, 1e-3f);
        EXPECT_NEAR(end.cameraPosition.y, first.cameraPosition.y, 1e-3f);
        EXPECT_NEAR(end.cameraPosition.z, first.cameraPosition.z, 1e-3f);
    }

    // The scene's own clean-up is part of a clean run.
    app.TearDownScene();
    EXPECT_EQ(errors->count, 0) << "first GL error: " << errors->first;
    errors.reset();
    app.CloseWindow();
}
