// The whole scene set up and torn down again, several times in one process,
// with GL's debug output on: every GL object is deleted by its owner while the
// context is current, so GL reports no error and, once the first round has
// warmed the driver's and the libraries' caches, memory stays where it was.
#include "app/Application.h"
#include "lighting/LightRegistry.h"
#include "lighting/LightSlotPrograms.h"
#include "scenery/Terrain.h"

#include "support/Fakes.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int kRounds = 6;
#ifdef __SANITIZE_ADDRESS__
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// Far less than one round's textures, buffers and programs: what leaks per round
// shows up as many megabytes.
constexpr long kMemorySlackBytes = 4L * 1024 * 1024;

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
    long residentAfterFirst = 0;
    long residentAtEnd = 0;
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
        ASSERT_TRUE(app.terrain->slotPrograms);
        EXPECT_GT(app.terrain->slotPrograms->LinkedCount(), 0);
        glFinish();
        app.TearDownScene();
        EXPECT_EQ(app.camera, nullptr);
        EXPECT_EQ(app.programs, nullptr);
        EXPECT_TRUE(pointLights.empty() && directionalLights.empty() && spotLights.empty());

        // What the allocator keeps for reuse is not what the scene holds.
        malloc_trim(0);
        const long resident = testsupport::ResidentBytes();
        std::printf("round %d: resident %.1f MB\n", round + 1, resident / 1048576.0);
        if (round == 0)
            residentAfterFirst = resident;
        // The driver frees some of a round's memory on its own threads, a while
        // later: one round may read high and the next low again. A leak grows
        // every round, so the lower of the last two rounds shows it.
        if (round >= kRounds - 2)
            residentAtEnd = residentAtEnd == 0 ? resident : std::min(residentAtEnd, resident);
    }
    // AddressSanitizer holds freed memory in quarantine, so resident memory says
    // nothing there; its leak checker watches the same objects instead.
    if (!kUnderAddressSanitizer) {
        EXPECT_LE(residentAtEnd, residentAfterFirst + kMemorySlackBytes)
            << "resident memory grew by " << (residentAtEnd - residentAfterFirst) / 1024 << " KB";
    }
    EXPECT_EQ(errors.count, 0) << "first GL error: " << errors.first;
    EXPECT_TRUE(messages.messages.empty());

    if (wasSetUp) {
        app.Initialise();
        app.sceneReady = false;
    }
}
