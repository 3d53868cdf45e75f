// The player's settings put into force and kept between runs.
#include "app/Application.h"

void Application::ApplySettings()
{
}

void Application::SaveSettings()
{
}
