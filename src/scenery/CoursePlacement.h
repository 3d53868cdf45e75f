#pragma once
// Where the course's repeated objects stand, worked out from the path alone:
// the eight floating rings across the road and the sixteen street lights in
// pairs beside it, with the places of their lamps. Pure arithmetic, no GL.
#include "lighting/PointLight.h"
#include "scenery/ObjectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Path;

// The turn about +y (radians) that brings the +x axis onto the course's
// heading at distance d, read in the x-z plane.
float HeadingAngle(const Path& path, float d);

// Rings every 150 units from 150 to 1200, upright across the road: their axis
// is turned from +y onto the road direction.
std::vector<ObjectTransform> FloatyTransforms(const Path& path);

// The street lights and their lamps in index order: pair by pair, the
// right-hand light at d0 + 50, then the left-hand one at d0, for d0 = 50, 200,
// ..., 1100. The lamps' order is their order in the point-light arrays.
struct StreetLightLayout {
    std::vector<ObjectTransform> transforms;
    std::vector<glm::vec3> lampPositions;
};
StreetLightLayout PlaceStreetLights(const Path& path);

// Every street lamp is a copy of this light with its own position; lamps start off.
PointLight StreetLampTemplate();
