// The game's rules and the per-frame update: the race ends once the car has
// passed the end of the course, R restarts it from the end screen, H switches
// day and night during the race, P pauses it (during the pause only the menu's
// keys count), and every moving part of the scene advances by the last frame's
// duration, in a fixed order (rain, car, camera, coins, sound). Every update
// that moves the race is recorded, and a replay runs the recorded ones paced
// to the clock; a replay cannot be paused.
// Members that are missing are skipped, so partial scenes (tests, a failed
// set-up) still update what they have.
#include "app/Application.h"

#include "app/AudioPlayer.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/FrameSteps.h"
#include "gameplay/LapPlayback.h"
#include "gameplay/LapRecorder.h"
#include "gameplay/PlayerController.h"
#include "lighting/DirectionalLight.h"
#include "lighting/PointLight.h"
#include "platform/Keyboard.h"
#include "render/Camera.h"
#include "scenery/ParticleSystem.h"
#include "track/Path.h"

#include <cmath>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

constexpr float kNightSunLevel = 0.3f;
constexpr float kDaySunLevel = 1.0f;
constexpr float kRestartDistance = 10.0f;
// Room made for a lap's recording as it starts: two minutes and more at 120
// frames a second. A faster machine's longer lap grows it a few times a lap.
constexpr std::size_t kRecordedFramesAhead = 16384;

// H, once per press.
void SwitchDayAndNightOnKey(Application& app)
{
    if (platform::TakeKeyPress(platform::Key::H))
        app.SetDay(!app.isDay);
}

// A menu's key and what it does there.
template <typename Press> struct KeyPress {
    platform::Key key;
    Press press;
};

// The keys of `keys` pressed in this frame, in their order (several may come
// in one frame), each handed on until `handle` says the rest must wait.
template <typename Press, std::size_t N>
void TakePresses(const KeyPress<Press> (&keys)[N], const std::type_identity_t<std::function<bool(Press)>>& handle)
{
    for (const KeyPress<Press>& k : keys) {
        if (platform::TakeKeyPress(k.key) && !handle(k.press))
            return;
    }
}

// The controls page's frame. While it waits, the first key or button that
// went down is bound and nothing else of the frame counts; then every key
// held counts again only once let go, since what it stands for has changed.
void RunControlsPage(Application& app)
{
    ControlsPage& page = app.controls;
    if (page.Waiting()) {
        const platform::InputSnapshot& input = platform::CurrentInput();
        const Settings before = app.menuSettings;
        ControlsPage::Outcome outcome = ControlsPage::Outcome::None;
        if (input.placePressed != 0)
            outcome = page.KeyPressed(input.placePressed, app.menuSettings, platform::DesktopLayout());
        else if (input.buttonPressed != platform::ButtonBindings::kNone)
            outcome = page.ButtonPressed(input.buttonPressed, app.menuSettings);
        if (outcome == ControlsPage::Outcome::Changed)
            app.ChangeSettings(before, app.menuSettings);
        if (!page.Waiting())
            platform::IgnoreEveryKeyHeld();
        return;
    }
    using platform::Key;
    using Press = ControlsPage::Press;
    static constexpr KeyPress<Press> kKeys[] = {
        {Key::Up, Press::Up},  {Key::Down, Press::Down},  {Key::Enter, Press::Act},
        {Key::P, Press::Back}, {Key::Start, Press::Back},
    };
    TakePresses(kKeys, [&](Press press) {
        const Settings before = app.menuSettings;
        const ControlsPage::Outcome outcome = page.Handle(press, app.menuSettings);
        if (outcome == ControlsPage::Outcome::Changed)
            app.ChangeSettings(before, app.menuSettings);
        // Back in the menu, or waiting: the frame's other keys wait for the next.
        return outcome != ControlsPage::Outcome::Closed && !page.Waiting();
    });
}

// The menu's keys in this frame, in a fixed order; several may come in one frame.
void RunPauseMenu(Application& app)
{
    if (app.controls.IsOpen()) {
        RunControlsPage(app);
        return;
    }
    using platform::Key;
    using Press = PauseMenu::Press;
    static constexpr KeyPress<Press> kKeys[] = {
        {Key::Up, Press::Up},     {Key::Down, Press::Down}, {Key::Left, Press::Left},    {Key::Right, Press::Right},
        {Key::Enter, Press::Act}, {Key::P, Press::Resume},  {Key::Start, Press::Resume},
    };
    TakePresses(kKeys, [&app](Press press) {
        const Settings before = app.menuSettings;
        const PauseMenu::Outcome outcome = app.pauseMenu.Handle(press, app.menuSettings);
        if (outcome == PauseMenu::Outcome::Changed) {
            app.ChangeSettings(before, app.menuSettings);
        } else if (outcome == PauseMenu::Outcome::Controls) {
            app.controls.Open();
            return false;
        } else if (outcome == PauseMenu::Outcome::Resume) {
            app.paused = false;
            platform::IgnoreHeldKeys();
            return false;
        }
        return true;
    });
}

bool PastTheEnd(const Application& app)
{
    return app.player && app.path && app.player->distance > app.path->TotalLength();
}

// Moves the car by a frame's time. Every step but the last is checked for coins
// here; the last is checked where a frame of one step always was, after the camera.
void DriveInSteps(Application& app, float frameMs)
{
    FrameSteps(frameMs).Drive(*app.player, [&app] {
        if (app.coins)
            app.coins->CheckPickUp();
        return !PastTheEnd(app);
    });
}

} // namespace

void Application::RestartRace()
{
    if (player) {
        PlayerController& car = *player;
        car.distance = kRestartDistance;
        car.lateralOffset = 0.0f;
        // The eye just above the centre line, looking ahead along the car's
        // heading, until the next update recomputes the follow pose; the free
        // view starts from here.
        const glm::vec3 raised = car.centre + glm::vec3(0.0f, 2.0f, 0.0f);
        if (cameraController)
            cameraController->smoothedPosition = raised;
        if (camera)
            camera->SetPose(raised, raised + car.forward, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    if (coins)
        coins->Reset();
    finished = false;
    lap.ms = 0.0;
    lap.recorder.reset();
}

void Application::SetDay(bool day)
{
    if (day == isDay)
        return;
    // Night dims the sun, alpha included, and lights the street lamps; day
    // undoes both.
    isDay = day;
    if (sun)
        sun->color = glm::vec4(day ? kDaySunLevel : kNightSunLevel);
    for (const std::shared_ptr<PointLight>& lamp : streetLamps) {
        if (lamp)
            lamp->isOn = lamp->isOn <= 0 ? 1 : 0;
    }
}

void Application::StartReplay(LapRecording recorded)
{
    lap.recorder.reset();
    replay.playback = std::make_unique<LapPlayback>(std::move(recorded));
    if (player && cameraController)
        replay.playback->PutInPlace(*player, *cameraController);
    SetDay(replay.playback->Lap().start.isDay);
    replay.pacer = ReplayPacer(replay.playback->Lap());
}

void Application::Advance()
{
    if (!replay.playback) {
        Update();
        return;
    }
    // The replay's end screen: R (or Start) on the player's own keys plays the
    // lap again from its start, as it restarts a race. Asked every frame, so a
    // press during the lap is taken then and does not restart it at its end.
    if (replay.playback->PlayerAsks(platform::Key::R) && finished) {
        LapRecording again = replay.playback->Lap();
        replay.playback.reset(); // the player's keys are in use again before the next playback takes them
        RestartRace();
        StartReplay(std::move(again));
        return;
    }
    const double drawnMs = frameTime;
    for (std::size_t due = replay.pacer.Due(drawnMs); due > 0; --due) {
        frameTime = *replay.playback->NextFrame();
        Update();
    }
    if (replay.pacer.Done()) {
        // Hands off from here: a whole lap ends in the next update; one cut
        // short drives on by the clock to the end.
        replay.playback->NextFrame();
        frameTime = drawnMs;
        Update();
    }
    frameTime = drawnMs;
}

void Application::Update()
{
    lastUpdateFrameTime = static_cast<float>(frameTime);
    platform::NextInputFrame();
    if (!sceneReady)
        return;

    // A replay has no pause: its keys are the recording's, and nothing a
    // recording holds may reach the menu and the player's settings.
    if (paused && !replay.playback) {
        RunPauseMenu(*this);
        return;
    }
    if (!replay.playback && platform::TakeKeyPress(platform::Key::P)) {
        paused = true;
        menuSettings = SettingsInForce();
        pauseMenu.courses.clear();
        for (const Course& offered : courses)
            pauseMenu.courses.push_back({offered.id, offered.name});
        pauseMenu.Open();
        controls.Close();
        return;
    }

    if (finished) {
        // The end screen: only the restart key counts, not even the sound system is updated.
        if (platform::IsKeyDown(platform::Key::R))
            RestartRace();
        return;
    }

    // The distance reached in the previous frame decides, before anything moves,
    // so the finishing frame leaves the car where it crossed the line.
    if (PastTheEnd(*this)) {
        finished = true;
        RecordLap();
        return;
    }

    // The lap starts with the first update that moves it, as the update finds it.
    if (!lap.recorder && !replay.playback && player && cameraController)
        lap.recorder = std::make_unique<LapRecorder>(LapRecorder::StartOf(isDay, *player, *cameraController),
                                                 kRecordedFramesAhead);
    std::optional<LapRecorder::Watch> watch;
    if (lap.recorder)
        watch.emplace(*lap.recorder);

    SwitchDayAndNightOnKey(*this);

    const float dt = static_cast<float>(frameTime);
    lap.ms += dt;
    if (rain)
        rain->Update(dt);
    if (player)
        DriveInSteps(*this, dt);
    if (cameraController) {
        cameraController->CycleView();
        cameraController->Update(dt);
    }
    if (coins)
        coins->CheckPickUp();
    if (audio)
        audio->Update();
    if (lap.recorder)
        lap.recorder->CaptureFrame(dt);
}
