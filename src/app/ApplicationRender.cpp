#include "app/Application.h"

#include <GL/glew.h>

void Application::Render()
{
    if (!sceneReady)
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.SwapBuffers();
}
