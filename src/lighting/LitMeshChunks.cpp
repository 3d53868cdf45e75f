#include "lighting/LitMeshChunks.h"

#include <glm/common.hpp>

#include <cstring>

LitMeshChunks::LitMeshChunks(const Mesh& mesh, int trianglesPerChunk)
    : indicesPerChunk(3 * (trianglesPerChunk > 0 ? trianglesPerChunk : 1)), indexCount(mesh.IndexCount())
{
    const MeshVertexOffsets at(mesh.layout, static_cast<size_t>(mesh.vertexCount));
    auto position = [&mesh, at](uint32_t vertex) {
        glm::vec3 p(0.0f);
        if (static_cast<int32_t>(vertex) >= mesh.vertexCount)
            return p;
        const size_t offset = at.PositionOf(vertex);
        if (offset + sizeof p <= mesh.vertexData.size())
            std::memcpy(&p, &mesh.vertexData[offset], sizeof p);
        return p;
    };
    for (int first = 0; first < indexCount; first += indicesPerChunk) {
        Box box{position(mesh.indices[static_cast<size_t>(first)]), position(mesh.indices[static_cast<size_t>(first)])};
        for (int i = first; i < first + indicesPerChunk && i < indexCount; ++i) {
            const glm::vec3 p = position(mesh.indices[static_cast<size_t>(i)]);
            box.low = glm::min(box.low, p);
            box.high = glm::max(box.high, p);
        }
        boxes.push_back(box);
    }
}
