#pragma once
// A flat square of size x size in the plane y = 0, centred on the origin, facing
// up: four vertices, two triangles, texture coordinates 0 to 1 across it
// (u along +x, v along +z). The ground under the course.
#include "render/Mesh.h"

#include <memory>

// Needs a current GL context: the mesh is uploaded before it is returned.
std::shared_ptr<Mesh> CreatePlaneMesh(float size);

// The same square cut into tiles x tiles equal squares, the same texture
// coordinates at every point. Tile (column i along +x, row j along +z) is the
// six indices from 6 (j tiles + i) on, so a run of tiles along a row, and on
// into the next row, is one range of indices.
std::shared_ptr<Mesh> CreateTiledPlaneMesh(float size, int tiles);
