#pragma once
// In-memory models for the generator: triangle meshes with one material each,
// built from a few parametric shapes (boxes, cylinders, lathes, lofts, flat
// panels, extruded outlines) placed with transforms. Triangles are counter-
// clockwise seen from outside, normals point outwards.
#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace gen {

struct Material {
    std::string name;
    glm::vec3 diffuse{0.8f};
    glm::vec3 specular{0.3f};
    float shininess = 20.0f;
    std::string texture; // file name relative to the model's folder; empty for none
};

struct MeshPart {
    std::string name;
    unsigned material = 0;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t AddVertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Adds another part's triangles, its positions and normals transformed.
    void Append(const MeshPart& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Reverses every triangle and normal (for shapes seen from inside).
    void FlipFaces();
};

struct Model {
    std::vector<Material> materials;
    std::deque<MeshPart> parts; // a deque, so references from PartFor stay valid

    unsigned AddMaterial(const Material& m);
    // The part drawn with the named material, created on first use.
    MeshPart& PartFor(unsigned material);
    void Bounds(glm::vec3& lo, glm::vec3& hi) const;
};

// A surface P(u, v) sampled on a (segU + 1) x (segV + 1) grid, texture
// coordinate (u, v); normals from the cross product dP/du x dP/dv, which must
// point outwards. A closed u direction shares its seam in position only.
MeshPart Surface(int segU, int segV, const std::function<glm::vec3(float u, float v)>& p);

// Axis-aligned box with flat faces; each face maps the whole texture.
MeshPart Box(glm::vec3 lo, glm::vec3 hi);
// Solid of revolution about +z: profile points (radius, z) listed so that the
// profile climbs on the outside (bottom centre, out, up, in to the top centre);
// u runs round, v along the profile. A doubled point makes a sharp edge.
MeshPart Lathe(const std::vector<glm::vec2>& profile, int segments);
// Closed cylinder about +z from z0 to z1.
MeshPart Cylinder(float radius, float z0, float z1, int segments);
// Flat polygon (convex or star-shaped about its first point's centroid) in
// the plane, facing `normal`, with planar texture coordinates from `uvOf`.
MeshPart Polygon(const std::vector<glm::vec3>& outline, glm::vec3 normal,
                 const std::function<glm::vec2(glm::vec3)>& uvOf);
// Prism from an outline in the x-y plane, from z0 to z1, capped both ends.
MeshPart Extrude(const std::vector<glm::vec2>& outline, float z0, float z1,
                 const std::function<glm::vec2(glm::vec3)>& uvOf);

glm::mat4 Place(glm::vec3 translation, glm::vec3 axis = glm::vec3(0, 0, 1), float angle = 0.0f,
                glm::vec3 scale = glm::vec3(1.0f));

} // namespace gen
