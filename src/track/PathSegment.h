#pragma once
// One piece of the course's centre line. A piece is walked by a curve
// parameter t (0 at its start, 1 at its end; values outside extrapolate) and
// places points beside it by an offset (lateral, vertical). A positive lateral
// offset lies to the driver's left, along (T.z, 0, -T.x) for the unit tangent T;
// every piece uses that same side direction so road edges built with one
// offset meet where the pieces meet.
//
// The arithmetic is GL-free. Only BuildRoadMesh makes a GPU mesh, and it is
// defined beside the road surface (Track.cpp) so this file and the pieces stay
// usable without a window.
#include "render/MeshVertex.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Mesh;

// The vertices and triangle indices of one piece's road strip, before they go
// to the GPU: n + 1 samples along the left edge, then n + 1 along the right.
struct RoadStrip {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

class PathSegment {
public:
    virtual ~PathSegment() = default;

    // Point at parameter t, displaced by offset (lateral, vertical).
    virtual glm::vec3 PointAt(float t, glm::vec2 offset) const = 0;
    // Centre-line point and first derivative with respect to t.
    virtual void Evaluate(float t, glm::vec3& point, glm::vec3& derivative) const = 0;
    // Derivative with respect to t (not normalised) at local distance s.
    virtual glm::vec3 TangentAtDistance(float s) const = 0;
    // True distance along the piece from its start to parameter t.
    virtual float DistanceAt(float t) const = 0;

    // The road strip of this piece with `subdivisions` quads, `width` wide,
    // whose texture coordinate u starts at vStart and grows by 1 every 60 units.
    RoadStrip BuildRoadStrip(int subdivisions, float width, float vStart) const;
    // The same strip as a mesh, not yet uploaded. Needs a current GL context.
    std::shared_ptr<Mesh> BuildRoadMesh(int subdivisions, float width, float vStart) const;

    // The road texture's u grows by 1 every this many units along the course.
    static constexpr float kRoadTextureRepeat = 60.0f;

    float length = 0.0f;
    int subdivisions = 0;
};
