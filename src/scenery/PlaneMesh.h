#pragma once
// A flat square of size x size in the plane y = 0, centred on the origin, facing
// up: four vertices, two triangles, texture coordinates 0 to 1 across it
// (u along +x, v along +z). The ground under the course.
#include "render/Mesh.h"

#include <memory>

// Needs a current GL context: the mesh is uploaded before it is returned.
std::shared_ptr<Mesh> CreatePlaneMesh(float size);
