#pragma once
// Where a course's repeated objects stand, worked out from its path and its
// lists of places: the floating rings across the road and the street lights
// beside it, with the places of their lamps. Pure arithmetic, no GL.
#include "lighting/PointLight.h"
#include "scenery/ObjectTransform.h"
#include "track/Course.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Path;

// The turn about +y (radians) that brings the +x axis onto the course's
// heading at distance d, read in the x-z plane.
float HeadingAngle(const Path& path, float d);

// Rings at the given distances, upright across the road: their axis is
// turned from +y onto the road direction.
std::vector<ObjectTransform> FloatyTransforms(const Path& path, const std::vector<float>& distances);

// The street lights and their lamps in the order given, which is the lamps'
// order in the point-light arrays. A light stands 4.1 to its side of the
// centre line and faces across the road.
struct StreetLightLayout {
    std::vector<ObjectTransform> transforms;
    std::vector<glm::vec3> lampPositions;
};
StreetLightLayout PlaceStreetLights(const Path& path, const std::vector<StreetLightPlace>& lights);

// Every street lamp is a copy of this light with its own position; lamps start off.
PointLight StreetLampTemplate();
