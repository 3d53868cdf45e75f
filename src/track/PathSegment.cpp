#include "track/PathSegment.h"

RoadStrip PathSegment::BuildRoadStrip(int n, float width, float vStart) const
{
    RoadStrip strip;
    // With no subdivisions the sample parameter would be 0 / 0: such a piece has no strip.
    if (n <= 0)
        return strip;

    const float h = width * 0.5f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    strip.vertices.reserve(2 * static_cast<size_t>(n + 1));
    for (int edge = 0; edge < 2; ++edge) {
        const float lateral = edge == 0 ? h : -h;
        const float v = edge == 0 ? 0.0f : 1.0f;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            // True distance, so the texture does not stretch where a curve's parameter speeds up.
            const float u = DistanceAt(t) / kRoadTextureRepeat + vStart;
            strip.vertices.push_back(MeshVertex{PointAt(t, glm::vec2(lateral, 0.0f)), glm::vec2(u, v), up});
        }
    }

    // Both triangles of each quad wind counter-clockwise seen from above.
    const uint32_t un = static_cast<uint32_t>(n);
    strip.indices.reserve(6 * static_cast<size_t>(n));
    for (uint32_t i = 0; i < un; ++i) {
        const uint32_t quad[6] = {i, un + 1 + i, un + 2 + i, i, un + 2 + i, i + 1};
        strip.indices.insert(strip.indices.end(), quad, quad + 6);
    }
    return strip;
}
