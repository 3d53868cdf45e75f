#include "app/Application.h"

#include "app/AudioPlayer.h"
#include "app/FrameTimer.h"
#include "files/LapKeeper.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/GhostCar.h"
#include "gameplay/LapPlayback.h"
#include "gameplay/LapRecorder.h"
#include "gameplay/PlayerController.h"
#include "lighting/LightRegistry.h"
#include "lighting/LightSlotProgramSet.h"
#include "render/Camera.h"
#include "render/FrameScaler.h"
#include "render/FrameShade.h"
#include "render/LoadAhead.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "render/Skybox.h"
#include "render/TextFont.h"
#include "render/TextImage.h"
#include "scenery/ObjectGroupRenderer.h"
#include "scenery/ParticleSystem.h"
#include "scenery/Terrain.h"
#include "track/Path.h"
#include "track/Track.h"

#include "platform/Clock.h"

#include <utility>

Application& Application::GetInstance()
{
    // Made on first use, destroyed after main returns.
    static Application instance;
    return instance;
}

Application::~Application()
{
    // Run has torn the scene down already; whoever set one up without Run
    // (tests, the benchmark) leaves it here, and its GL objects skip their
    // deletes if the context has gone before them.
    TearDownScene();
    delete timer;
}

void Application::TearDownScene()
{
    sceneReady = false;
    ghost.reset();
    replay.playback.reset();
    replay.pacer = ReplayPacer();
    lap.recorder.reset();
    cameraController.reset();
    coins.reset();
    player.reset();
    rain.reset();
    streetLights.reset();
    streetLamps.clear();
    floaties.reset();
    track.reset();
    path.reset();
    sun.reset();
    // The light lists hold the last references to the lamps and the sun.
    RemoveAllLights();
    terrain.reset();
    sizedPrograms.reset();
    skyProgram.reset();
    delete audio;
    audio = nullptr;
    for (OpenAssetImportMesh** model : {&finishLineModel, &coinModel, &coinFarModel, &carModel, &streetLightModel}) {
        delete *model;
        *model = nullptr;
    }
    hudLines.reset();
    menuShade.reset();
    delete font;
    font = nullptr;
    if (programs) {
        for (ShaderProgram* program : *programs)
            delete program;
        delete programs;
        programs = nullptr;
    }
    delete skybox;
    skybox = nullptr;
    delete camera;
    camera = nullptr;
    sceneScaler.reset();
    finished = false;
    paused = false;
    controls.Close();
    lap.ms = 0.0;
    isDay = true;
    framesDrawn = 0;
}

bool Application::OpenWindow()
{
    timer = new FrameTimer();
    StartLoadingAhead();
    if (!window.InitGLEW()) {
        loadAhead.reset();
        return false;
    }
    window.className = "OpenGL";
    window.Create("OpenGL Template");
    if (!window.HasWindow() || !window.HasContext()) {
        loadAhead.reset();
        window.Release();
        return false;
    }
    return true;
}

int Application::Run()
{
    if (!OpenWindow())
        return 1;
    window.PaceSwapsToDisplay();
    Initialise();
    if (replay.pending) {
        StartReplay(std::move(*replay.pending));
        replay.pending.reset();
    }
    if (startFullScreen != window.IsFullScreen())
        window.ToggleFullScreen();
    timer->Start();
    const int code = MainLoop();
    CloseWindow();
    return code;
}

void Application::CloseWindow()
{
    TearDownScene();
    window.Release();
}

int Application::MainLoop()
{
    platform::EventQueue& queue = platform::GetEventQueue();
    for (;;) {
        platform::Event event;
        if (queue.Poll(event)) {
            if (event.type == platform::EventType::QuitMessage)
                return event.code;
            HandleEvent(event);
            continue;
        }
        if (active) {
            if (!timer)
                timer = new FrameTimer();
            timer->Start();
            Advance();
            window.BeginFrame();
            Render();
            frameTime = timer->Elapsed();
            FrameMeasured(frameTime);
            ++framesRun;
        } else {
            platform::GetClock().Sleep(200);
        }
    }
}

void Application::HandleEvent(const platform::Event& event)
{
    switch (event.type) {
    case platform::EventType::Destroy:
        platform::PostQuitMessage(0);
        break;
    case platform::EventType::Resized:
        break; // the frame keeps its size; every frame is scaled to the window's size as it stands
    case platform::EventType::Activated:
        active = true;
        if (timer)
            timer->Start();
        break;
    case platform::EventType::Deactivated:
        active = false;
        break;
    case platform::EventType::KeyDown:
        // While the controls page waits for a key, Escape cancels the wait and
        // the window's own keys do nothing: the page is binding them.
        if (paused && controls.Waiting()) {
            if (event.key == platform::KeyCode::Escape)
                controls.Cancel();
        } else if (event.key == platform::KeyCode::Escape) {
            platform::PostQuitMessage(0);
        } else if ((event.key == platform::KeyCode::FullScreen || event.key == platform::KeyCode::AltEnter) &&
                   !event.repeat) {
            // The player's own choice, kept as the same change in the pause menu
            // is; it changes nothing else the file holds.
            const bool fullScreen = !window.IsFullScreen();
            window.ToggleFullScreen();
            settings.fullScreen = menuSettings.fullScreen = fullScreen;
            SaveSettings();
        } else if (event.key == platform::KeyCode::Screenshot && !event.repeat) {
            screenshotWanted = true;
        } else if (event.key == platform::KeyCode::Sound && audio && !paused && !replay.playback) {
            audio->PlayEventSound();
        }
        break; // every other key is swallowed
    default:
        break;
    }
}
