#pragma once
// The one application object: owns the window, the scene and the frame loop.
// Its operations are spread over several source files by concern:
// Application.cpp (run loop, window events, tear-down), ApplicationSetup.cpp
// (scene set-up), ApplicationUpdate.cpp (game rules), ApplicationRender.cpp
// (frame drawing and the on-screen text).
#include "app/OpenGLWindow.h"

#include "platform/Window.h"

#include <memory>
#include <vector>

class AudioPlayer;
class FrameTimer;

class Application {
public:
    static Application& GetInstance();

    int Run();

    // One window event, as the window procedure handles it.
    void HandleEvent(const platform::Event& event);
    // The message and frame loop, from the first frame to the quit message;
    // returns the quit code.
    int MainLoop();

    void Initialise();
    void Update();
    void Render();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Owned.
    FrameTimer* timer = nullptr;
    AudioPlayer* audio = nullptr;

    double frameTime = 0.0;     // ms, duration of the last frame
    bool active = false;
    bool hKeyDown = false;
    bool isDay = true;
    OpenGLWindow window;
    bool finished = false;

    // Bookkeeping for tests and the benchmark: frames run and the frame time
    // that the last update handed to the scene.
    long framesRun = 0;
    float lastUpdateFrameTime = 0.0f;
    bool sceneReady = false;

private:
    Application() = default;
    ~Application();
};
