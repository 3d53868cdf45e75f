// Shape builders for the generator's models.
#include "MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace gen {

// Builds triangle meshes from parametric shapes and gathers them by material into a model. Surface
// samples a function on a grid and carries Lathe and Cylinder, while Polygon supplies the caps
// that Extrude joins with side walls. A shape comes back as a separate MeshPart, and Append bakes
// a transform into it while copying it into another part. Positions, normals and texture
// coordinates are parallel arrays that must grow together, which AddVertex ensures, and the
// indices refer to all three.
uint32_t MeshPart::AddVertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv)
{
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
}

void MeshPart::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    indices.insert(indices.end(), {a, b, c});
}

void MeshPart::Append(const MeshPart& other, const glm::mat4& transform)
{
    // Taken before any vertex is added: if this part holds 4 vertices, index 2 of the other part
    // becomes 6.
    uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them. The transform must be invertible, so no scale may be
    // 0.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < other.positions.size(); ++i)
        AddVertex(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)),
                  glm::normalize(normalMatrix * other.normals[i]), other.uvs[i]);
    for (uint32_t index : other.indices)
        indices.push_back(base + index);
}

void MeshPart::FlipFaces()
{
    // Swapping two corners of a triangle reverses its winding; the normals are negated below so
    // that both still agree.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
    for (glm::vec3& n : normals)
        n = -n;
}

unsigned Model::AddMaterial(const Material& m)
{
    materials.push_back(m);
    return static_cast<unsigned>(materials.size() - 1);
}

MeshPart& Model::PartFor(unsigned material)
{
    for (MeshPart& part : parts)
        if (part.material == material)
            return part;
    // The index must come from an earlier AddMaterial, because the new part takes its name from
    // that entry.
    parts.push_back(MeshPart{materials[material].name, material, {}, {}, {}, {}});
    return parts.back();
}

void Model::Bounds(glm::vec3& lo, glm::vec3& hi) const
{
    // The box starts inside out so that the first point replaces both corners. A model without
    // vertices leaves lo above hi.
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (const MeshPart& part : parts)
        for (const glm::vec3& p : part.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
}

MeshPart Surface(int segU, int segV, const std::function<glm::vec3(float u, float v)>& p)
{
    MeshPart part;
    const float e = 1e-3f;
    for (int j = 0; j <= segV; ++j)
        for (int i = 0; i <= segU; ++i) {
            // Both segment counts must be at least 1, since they are divisors here.
            float u = static_cast<float>(i) / segU, v = static_cast<float>(j) / segV;
            // One-sided differences at the borders keep the samples inside the domain.
            float u0 = std::max(u - e, 0.0f), u1 = std::min(u + e, 1.0f);
            float v0 = std::max(v - e, 0.0f), v1 = std::min(v + e, 1.0f);
            // The differences are not divided by their step, because only the direction is kept
            // once n is normalised.
            glm::vec3 n = glm::cross(p(u1, v) - p(u0, v), p(u, v1) - p(u, v0));
            // At a pole one of the derivatives vanishes: take the normal a
            // little way into the surface instead.
            for (int step = 1; step <= 3 && glm::dot(n, n) < 1e-14f; ++step) {
                // Step 1 moves along u, step 2 along v and step 3 along both, towards the middle
                // of the domain. At a pole on v = 0 the first try still sits on the pole, and the
                // second, at v = 0.02, finds a usable normal.
                float us = u + (u < 0.5f ? 0.01f : -0.01f) * step, vs = v + (v < 0.5f ? 0.01f : -0.01f) * step;
                float ua = step != 2 ? us : u, va = step != 1 ? vs : v;
                n = glm::cross(p(std::min(ua + e, 1.0f), va) - p(std::max(ua - e, 0.0f), va),
                               p(ua, std::min(va + e, 1.0f)) - p(ua, std::max(va - e, 0.0f)));
            }
            // If the retries also fail, a fixed +z normal avoids dividing by zero.
            float len = glm::length(n);
            part.AddVertex(p(u, v), len > 0.0f ? n / len : glm::vec3(0, 0, 1), glm::vec2(u, v));
        }
    for (int j = 0; j < segV; ++j)
        for (int i = 0; i < segU; ++i) {
            // Rows are segU + 1 vertices long. With segU = 4, the cell i = 2, j = 1 has a = 7, b =
            // 8, c = 12 and d = 13.
            uint32_t a = j * (segU + 1) + i, b = a + 1, c = a + segU + 1, d = c + 1;
            // A band between two equal profile points (a doubled corner) or a
            // side at a pole has no area: it would only cost every draw.
            auto addUnlessFlat = [&](uint32_t x, uint32_t y, uint32_t z) {
                const glm::vec3 area = glm::cross(part.positions[y] - part.positions[x], part.positions[z] - part.positions[x]);
                // The test is for exactly zero area, so very thin triangles stay. Vertices of
                // dropped triangles remain in the part, which keeps the grid numbering intact.
                if (glm::dot(area, area) > 0.0f)
                    part.AddTriangle(x, y, z);
            };
            addUnlessFlat(a, b, d);
            addUnlessFlat(a, d, c);
        }
    return part;
}

MeshPart Box(glm::vec3 lo, glm::vec3 hi)
{
    MeshPart part;
    const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Corners of each face counter-clockwise seen from outside.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    const glm::vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        // Every face gets four vertices of its own, 24 in all, because corners shared between
        // faces could not hold flat normals.
        uint32_t base = 0;
        for (int k = 0; k < 4; ++k) {
            uint32_t index = part.AddVertex(c[faces[f][k]], normals[f], uv[k]);
            if (k == 0)
                base = index;
        }
        part.AddTriangle(base, base + 1, base + 2);
        part.AddTriangle(base, base + 2, base + 3);
    }
    return part;
}

MeshPart Lathe(const std::vector<glm::vec2>& profile, int segments)
{
    // The profile needs at least two points, or there is no segment to interpolate.
    int last = static_cast<int>(profile.size()) - 1;
    // At a doubled point, the normal samples of one copy reach back into the previous face and
    // those of the other reach forward into the next. The step between the copies adds nothing, so
    // each copy takes the normal of its own side.
    auto point = [&](float u, float v) {
        float f = v * last;
        // At v = 1, f equals last; the clamp keeps k + 1 inside the profile and the mix factor of
        // 1 gives the final point.
        int k = std::min(static_cast<int>(f), last - 1);
        glm::vec2 rz = glm::mix(profile[k], profile[k + 1], f - k);
        float a = u * 6.2831853f;
        return glm::vec3(rz.x * std::cos(a), rz.x * std::sin(a), rz.y);
    };
    // Sample each profile point exactly (v steps of 1 / last) so corners stay sharp in shape.
    // du (counter-clockwise round z) x dv (up the outside) points outwards.
    return Surface(segments, last, point);
}

// The six points make five bands, of which the two between doubled points have no area and are
// dropped by Surface. With 16 segments, 64 triangles remain: 16 for each cap and 32 for the side.
MeshPart Cylinder(float radius, float z0, float z1, int segments)
{
    // Doubled rim points give the caps and the side their own normals.
    return Lathe({{0.0f, z0}, {radius, z0}, {radius, z0}, {radius, z1}, {radius, z1}, {0.0f, z1}}, segments);
}

MeshPart Polygon(const std::vector<glm::vec3>& outline, glm::vec3 normal,
                 const std::function<glm::vec2(glm::vec3)>& uvOf)
{
    MeshPart part;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : outline)
        centre += p;
    // The outline must not be empty, as its size is the divisor.
    centre /= static_cast<float>(outline.size());
    uint32_t middle = part.AddVertex(centre, normal, uvOf(centre));
    for (const glm::vec3& p : outline)
        part.AddVertex(p, normal, uvOf(p));
    uint32_t n = static_cast<uint32_t>(outline.size());
    for (uint32_t k = 0; k < n; ++k) {
        // Vertex 0 is the centre, so outline point k sits at 1 + k. The remainder closes the fan:
        // with n = 4 and k = 3, a is 4 and b is 1.
        uint32_t a = 1 + k, b = 1 + (k + 1) % n;
        glm::vec3 face = glm::cross(part.positions[a] - centre, part.positions[b] - centre);
        // Each triangle is turned to face the given normal, so the outline may run either way
        // round.
        if (glm::dot(face, normal) >= 0.0f)
            part.AddTriangle(middle, a, b);
        else
            part.AddTriangle(middle, b, a);
    }
    return part;
}

MeshPart Extrude(const std::vector<glm::vec2>& outline, float z0, float z1,
                 const std::function<glm::vec2(glm::vec3)>& uvOf)
{
    std::vector<glm::vec3> bottom, top;
    for (const glm::vec2& p : outline) {
        bottom.emplace_back(p, z0);
        top.emplace_back(p, z1);
    }
    MeshPart part = Polygon(top, glm::vec3(0, 0, 1), uvOf);
    part.Append(Polygon(bottom, glm::vec3(0, 0, -1), uvOf));
    size_t n = outline.size();
    for (size_t k = 0; k < n; ++k) {
        glm::vec3 a = bottom[k], b = bottom[(k + 1) % n], c = top[(k + 1) % n], d = top[k];
        // Neighbouring points must differ and z0 must not equal z1, or the cross product is zero
        // and cannot be normalised.
        glm::vec3 normal = glm::normalize(glm::cross(b - a, d - a));
        glm::vec3 mid = (a + b) * 0.5f;
        glm::vec3 centre(0.0f);
        for (const glm::vec2& p : outline)
            centre += glm::vec3(p, 0.0f);
        centre /= static_cast<float>(n);
        // The outline's direction is unknown, so the wall normal is compared with the way from the
        // centroid to the wall's midpoint. For the unit square's edge from (0, 0) to (1, 0), the
        // normal (0, -1, 0) and the offset (0, -0.5, 0) agree. This needs walls that face away
        // from the centroid.
        bool outward = glm::dot(normal, mid - glm::vec3(centre.x, centre.y, z0)) >= 0.0f;
        if (!outward)
            normal = -normal;
        // Walls do not share vertices with each other or with the caps, which keeps the edges
        // sharp.
        uint32_t ia = part.AddVertex(a, normal, uvOf(a)), ib = part.AddVertex(b, normal, uvOf(b));
        uint32_t ic = part.AddVertex(c, normal, uvOf(c)), id = part.AddVertex(d, normal, uvOf(d));
        if (outward) {
            part.AddTriangle(ia, ib, ic);
            part.AddTriangle(ia, ic, id);
        } else {
            part.AddTriangle(ia, ic, ib);
            part.AddTriangle(ia, id, ic);
        }
    }
    return part;
}

glm::mat4 Place(glm::vec3 translation, glm::vec3 axis, float angle, glm::vec3 scale)
{
    // The matrices apply from right to left: a point is scaled, then rotated by an angle in
    // radians, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), translation);
    if (angle != 0.0f)
        m = glm::rotate(m, angle, axis);
    return glm::scale(m, scale);
}

} // namespace gen
