#include "app/Application.h"

#include "app/AudioPlayer.h"

#include <GL/glew.h>

void Application::Initialise()
{
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClearDepth(1.0);
    audio = new AudioPlayer();

    audio->Initialise();
    audio->LoadEventSound("resources\\Audio\\Boing.wav");
    audio->LoadMusicStream("resources\\Audio\\Lowroad.mp3");
    sceneReady = true;
}
