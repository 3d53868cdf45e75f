#pragma once
// The rain drop's geometry: a square pyramid with its base of half-side
// `halfBase` in the plane z = 0 and its apex at (0, 0, height); five vertices,
// six triangles, in the Separate layout, uploaded. Needs a current GL context.
#include "render/Mesh.h"

#include <memory>

std::shared_ptr<Mesh> CreatePyramidMesh(float halfBase, float height);
