/*
 * Merges vertices with identical bytes and renumbers the indices to match, keeping the order of
 * first use; a vertex that no index names is dropped. Each index must lie within `vertices`.
 */
#include "render/VertexWeld.h"

#include <cstring>
#include <unordered_map>

namespace {

struct RecordHash {
    size_t operator()(const MeshVertex& vertex) const
    {
        uint32_t words[sizeof(MeshVertex) / 4];
        std::memcpy(words, &vertex, sizeof words);
        uint64_t hash = 1469598103934665603ull;
        for (uint32_t word : words)
            hash = (hash ^ word) * 1099511628211ull;
        // Multiplication carries only upwards, so the high bits are folded down to reach the low
        // ones.
        return static_cast<size_t>(hash ^ (hash >> 29));
    }
};

// Bit for bit: 0 and -0 stay apart, so no triangle's corner changes at all.
struct RecordEqual {
    bool operator()(const MeshVertex& a, const MeshVertex& b) const
    {
        return std::memcmp(&a, &b, sizeof(MeshVertex)) == 0;
    }
};

} // namespace

void WeldIdenticalVertices(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices)
{
    std::unordered_map<MeshVertex, uint32_t, RecordHash, RecordEqual> first;
    first.reserve(vertices.size());
    std::vector<MeshVertex> welded;
    welded.reserve(vertices.size());
    for (uint32_t& index : indices) {
        // With vertices A, B, A, C, the indices 0 1 2 3 become 0 1 0 2.
        const auto [at, added] = first.try_emplace(vertices[index], static_cast<uint32_t>(welded.size()));
        if (added)
            welded.push_back(vertices[index]);
        index = at->second;
    }
    vertices = std::move(welded);
}
