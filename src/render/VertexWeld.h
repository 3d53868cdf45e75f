#pragma once
// Imported models come with a vertex for every corner of every triangle, even
// where neighbouring triangles meet at the very same position, normal and
// texture coordinate. A software renderer shades each vertex it is handed, so
// those copies cost vertex work every frame for nothing. Welding keeps one
// vertex per distinct record (bit for bit, so the triangles drawn are exactly
// the ones before) and points the indices at it; the triangles keep their order.
#include "render/MeshVertex.h"

#include <cstdint>
#include <vector>

// Drops repeated records from `vertices`, keeping the first of each in the
// order the indices first name them, and renumbers `indices` to match. Records
// no index names are dropped too.
void WeldIdenticalVertices(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices);
