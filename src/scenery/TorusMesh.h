#pragma once
// A ring whose axis of symmetry is +y: a tube of radius (outer - inner) / 2 swept
// round a circle of radius (inner + outer) / 2. Eleven points round the tube
// (the last repeating the first with v = 1) times thirty-one rings (the last
// repeating the first with u = 1): 341 vertices and 1800 indices.
#include "render/Mesh.h"

#include <memory>

// Needs a current GL context: the mesh is uploaded before it is returned.
std::shared_ptr<Mesh> CreateTorusMesh(float innerRadius, float outerRadius);
