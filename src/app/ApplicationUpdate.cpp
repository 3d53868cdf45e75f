#include "app/Application.h"

#include "app/AudioPlayer.h"

void Application::Update()
{
    lastUpdateFrameTime = static_cast<float>(frameTime);
    if (!sceneReady)
        return;
    if (audio)
        audio->Update();
}
