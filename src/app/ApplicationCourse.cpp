// Changing course within a run: what stands on the course (the road, the
// rings, the street lights and their lamps, the coins) is let go with its GL
// objects and made anew from the next course; what does not (the programs,
// the models, the sky, the rain, the car and the camera) stays. The car is put
// on the new road, the race starts again at the course's time of day, and the
// course's own records and best lap are read.
#include "app/Application.h"

#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/GhostCar.h"
#include "gameplay/PlayerController.h"
#include "lighting/DirectionalLight.h"
#include "lighting/LightRegistry.h"
#include "scenery/ObjectGroupRenderer.h"
#include "scenery/Terrain.h"
#include "track/Track.h"

#include <iostream>

void Application::ChangeCourse(const Course& next)
{
    course = next;
    if (!sceneReady)
        return;
    coins.reset();
    streetLights.reset();
    streetLamps.clear();
    floaties.reset();
    track.reset();
    // The light list holds the old lamps too; the sun and the car's lamps go back on it.
    RemoveAllLights();
    AddLight(sun);
    if (player) {
        AddLight(player->leftLamp);
        AddLight(player->rightLamp);
    }

    CreateTrack();
    CreateFloaties();
    StandStreetLights();
    if (player) {
        player->path = path;
        player->distance = 0.0f;
        player->lateralOffset = 0.0f;
        player->PlaceOnPath();
    }
    if (ghost)
        ghost->FollowCourse(path);
    LayCoins();
    if (terrain)
        terrain->Cover(course.ground);

    RestartRace();
    SetDay(!course.startsAtNight);
    lap.outcome = LapOutcome{};
    files.OpenCourse(course.id, !replay.playback, std::cerr);
}
