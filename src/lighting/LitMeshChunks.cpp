/*
 * Computes the box of each chunk in index order, so that box c belongs to the indices from c *
 * indicesPerChunk on, as Draw assumes. The last chunk may be shorter.
 */
#include "lighting/LitMeshChunks.h"

#include <glm/common.hpp>

LitMeshChunks::LitMeshChunks(const Mesh& mesh, int trianglesPerChunk)
    : indicesPerChunk(3 * (trianglesPerChunk > 0 ? trianglesPerChunk : 1)), indexCount(mesh.IndexCount())
{
    for (int first = 0; first < indexCount; first += indicesPerChunk) {
        const glm::vec3 start = mesh.PositionOf(mesh.indices[static_cast<size_t>(first)]);
        // Starting from a real vertex keeps the origin from stretching the box.
        Box box{start, start};
        for (int i = first; i < first + indicesPerChunk && i < indexCount; ++i) {
            const glm::vec3 p = mesh.PositionOf(mesh.indices[static_cast<size_t>(i)]);
            box.low = glm::min(box.low, p);
            box.high = glm::max(box.high, p);
        }
        boxes.push_back(box);
    }
}
