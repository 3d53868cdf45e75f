// The whole scene set up and torn down again, several times in one process,
// with GL's debug output on: every GL object is deleted by its owner while the
// context is current, so GL reports no error and, once the first round has
// warmed the driver's and the libraries' caches, memory stays where it was:
// neither the operator-new blocks alive nor trimmed resident memory climbing
// round after round.
#include "app/Application.h"
#include "lighting/LightRegistry.h"
#include "lighting/LightSlotProgramSet.h"
#include "scenery/Terrain.h"

#include "SceneFixture.h"

#include "support/Fakes.h"
#include "support/GLContext.h"
#include "support/MemoryWatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Enough rounds that the few in which the heap is still finding its shape are
// a minority of the steps judged.
constexpr int kRounds = 10;

// The median change of trimmed resident memory from one round to the next: far
// less than one round's textures, buffers and programs, and well above the
// drift of the driver's and the X libraries' own bookkeeping, a few KB of C
// heap a round and the pages it lands on (docs/performance.md).
constexpr long kMedianRoundGrowthBytes = 256L * 1024;

class SceneTearDown : public testsupport::GLTest {};

} // namespace

TEST_F(SceneTearDown, RoundsOfSetUpAndTearDownLeaveNoGLErrorAndNoGrowth)
{
    testsupport::MessageRecorder messages;
    testsupport::ScriptedKeyboard keys;
    testsupport::ScriptedCursor cursor;
    testsupport::OffscreenTarget target(800, 600);
    Application& app = Application::GetInstance();
    // Another test in this process may have set the scene up; it gets it back afterwards.
    const bool wasSetUp = app.camera != nullptr;
    app.TearDownScene();

    testsupport::GLDebugErrors errors;
    ASSERT_TRUE(errors.Hears()) << "GL debug output does not report errors";
    std::vector<long> resident, liveAllocations;
    resident.reserve(kRounds);
    liveAllocations.reserve(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        app.window.clientRect = ClientRect{0, 0, 800, 600};
        app.Initialise();
        ASSERT_TRUE(app.sceneReady);
        for (int frame = 0; frame < 3; ++frame) {
            app.frameTime = 16.0;
            app.Update();
            app.Render();
        }
        // Every round, not only the first, starts linking its light-sized programs after its first frame.
        ASSERT_TRUE(app.sizedPrograms);
        EXPECT_GT(app.sizedPrograms->LinkedCount(), 0);
        glFinish();
        app.TearDownScene();
        EXPECT_EQ(app.camera, nullptr);
        EXPECT_EQ(app.programs, nullptr);
        EXPECT_TRUE(pointLights.empty() && directionalLights.empty() && spotLights.empty());

        const std::optional<long> residentNow = testsupport::MemoryWatch::TrimmedResidentBytes();
        ASSERT_TRUE(residentNow) << "resident memory cannot be read from /proc/self/statm";
        resident.push_back(*residentNow);
        if (const std::optional<long> live = testsupport::MemoryWatch::LiveAllocations())
            liveAllocations.push_back(*live);
        std::printf("round %d: resident %.1f MB, %ld live allocations\n", round + 1, *residentNow / 1048576.0,
                    liveAllocations.empty() ? -1L : liveAllocations.back());
    }
    std::printf("median change of resident memory from round to round: %ld KB\n",
                testsupport::MemoryWatch::MedianStep(resident) / 1024);
    // Not counted under AddressSanitizer, whose leak checker watches the same
    // objects. A few blocks outlive the scene in the driver: llvmpipe lets three
    // go in every seventh teardown here and makes them again in the next
    // round's first frame, in a phase set by what the process drew before. So a
    // round may end a little lower than the one before; a leak adds blocks
    // every round.
    if (!liveAllocations.empty()) {
        EXPECT_EQ(testsupport::MemoryWatch::MedianStep(liveAllocations), 0)
            << "operator-new blocks alive climb round after round; after round 1 " << liveAllocations.front()
            << ", after round " << kRounds << " " << liveAllocations.back();
    }
    // AddressSanitizer holds freed memory in quarantine, so resident memory says
    // nothing there. The driver frees some of a round's memory on its own
    // threads, a while later, so one round may read high and the next low again;
    // a leak moves every round.
    if (!testsupport::kUnderAddressSanitizer) {
        EXPECT_LT(testsupport::MemoryWatch::MedianStep(resident), kMedianRoundGrowthBytes)
            << "resident memory grows round after round; after round 1 " << resident.front() / 1024
            << " KB, after round " << kRounds << " " << resident.back() / 1024 << " KB";
    }
    EXPECT_EQ(errors.count, 0) << "first GL error: " << errors.first;
    EXPECT_TRUE(messages.messages.empty());

    if (wasSetUp) {
        scenetest::SetUpScene(app);
        app.sceneReady = false;
    }
}
