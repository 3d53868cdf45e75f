#include "app/Application.h"

#include "app/AudioPlayer.h"
#include "app/FrameTimer.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/PlayerController.h"
#include "lighting/LightRegistry.h"
#include "render/Camera.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "render/Skybox.h"
#include "render/TextFont.h"
#include "scenery/ObjectGroupRenderer.h"
#include "scenery/ParticleSystem.h"
#include "scenery/Terrain.h"
#include "track/Path.h"
#include "track/Track.h"

#include "platform/Clock.h"

Application& Application::GetInstance()
{
    // Made on first use, destroyed after main returns.
    static Application instance;
    return instance;
}

Application::~Application()
{
    // The owned objects first, in this order; the shared members then go in
    // reverse declaration order, each releasing its reference.
    delete camera;
    delete skybox;
    delete font;
    delete streetLightModel;
    delete carModel;
    delete finishLineModel;
    delete coinModel;
    delete audio;
    if (programs) {
        for (ShaderProgram* program : *programs)
            delete program;
        delete programs;
    }
    delete timer;
}

bool Application::OpenWindow()
{
    timer = new FrameTimer();
    if (!window.InitGLEW())
        return false;
    window.className = "OpenGL";
    window.Create("OpenGL Template");
    if (!window.HasWindow() || !window.HasContext()) {
        window.Release();
        return false;
    }
    return true;
}

int Application::Run()
{
    if (!OpenWindow())
        return 1;
    Initialise();
    timer->Start();
    const int code = MainLoop();
    window.Release();
    return code;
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
            Update();
            Render();
            frameTime = timer->Elapsed();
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
        window.UpdateClientRect();
        break;
    case platform::EventType::Activated:
        active = true;
        if (timer)
            timer->Start();
        break;
    case platform::EventType::Deactivated:
        active = false;
        break;
    case platform::EventType::KeyDown:
        if (event.key == platform::KeyCode::Escape)
            platform::PostQuitMessage(0);
        else if ((event.key == platform::KeyCode::Digit1 || event.key == platform::KeyCode::F1) && audio)
            audio->PlayEventSound();
        break; // every other key is swallowed
    default:
        break;
    }
}
