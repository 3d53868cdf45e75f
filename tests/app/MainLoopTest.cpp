// The frame loop and the window events, driven by a scripted event queue and a
// fake clock, without a window.
#include "app/Application.h"
#include "app/AudioPlayer.h"
#include "app/FrameTimer.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace testsupport;
using platform::EventType;
using platform::KeyCode;

namespace {

Application& FreshApp()
{
    Application& app = Application::GetInstance();
    delete app.timer;
    app.timer = new FrameTimer();
    app.active = false;
    app.frameTime = 0.0;
    app.framesRun = 0;
    app.lastUpdateFrameTime = -1.0f;
    return app;
}

} // namespace

TEST(MainLoop, RunsFramesOnlyWhileActiveAndSleepsOtherwise)
{
    FakeClock clock;
    ScriptedEventQueue queue({Idle(), Idle(), Of(EventType::Activated), Idle(), Idle(), Of(EventType::Deactivated), Idle()});
    Application& app = FreshApp();
    EXPECT_EQ(app.MainLoop(), 99);
    EXPECT_EQ(app.framesRun, 2);
    EXPECT_EQ(clock.slept, 3u * 200u); // two idle polls before activation, one after
}

TEST(MainLoop, FirstUpdateSeesZeroAndAPauseIsNeverOneLongFrame)
{
    FakeClock clock;
    clock.stepPerRead = 16000; // every frame lasts 16 ms on this clock
    ScriptedEventQueue queue({Of(EventType::Activated), Idle()});
    Application& app = FreshApp();
    app.MainLoop();
    EXPECT_EQ(app.lastUpdateFrameTime, 0.0f);
    EXPECT_NEAR(app.frameTime, 16.0, 1e-9);

    // A minute away from the window, then back: the next frame still gets 16 ms.
    ScriptedEventQueue later({Of(EventType::Deactivated), Idle(), Idle(), Idle(), Of(EventType::Activated), Idle()});
    clock.AdvanceMs(60000.0);
    app.MainLoop();
    EXPECT_NEAR(app.lastUpdateFrameTime, 16.0f, 1e-4);
    EXPECT_NEAR(app.frameTime, 16.0, 1e-9);
}

TEST(MainLoop, WindowEventsEndTheLoopWithCodeZero)
{
    struct Case { platform::Event event; int code; };
    const Case cases[] = {
        {KeyDown(KeyCode::Escape), 0},       {Of(EventType::Destroy), 0},
        {KeyDown(KeyCode::Other), 99}, // swallowed; the script's own quit ends it
        {KeyDown(KeyCode::Sound), 99}, // plays the effect (none loaded), nothing else
        {KeyDown(KeyCode::Sound, true), 99},
    };
    for (const Case& c : cases) {
        ScriptedEventQueue queue({c.event});
        Application& app = FreshApp();
        EXPECT_EQ(app.MainLoop(), c.code);
        EXPECT_EQ(app.framesRun, 0);
    }
}

TEST(FrameTimer, ElapsedIsZeroUntilStartedThenCountsMilliseconds)
{
    FakeClock clock;
    FrameTimer timer;
    EXPECT_EQ(timer.Elapsed(), 0.0);
    timer.Start();
    clock.AdvanceMs(12.5);
    EXPECT_NEAR(timer.Elapsed(), 12.5, 1e-9);
    EXPECT_TRUE(timer.running);
}
