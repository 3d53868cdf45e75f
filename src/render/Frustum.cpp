#include "render/Frustum.h"

Frustum::Frustum(const glm::mat4& m)
{
    // Each plane is the fourth row plus or minus one of the first three
    // (a point is inside when -w <= x, y, z <= w in clip space).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
}

bool Frustum::MayShow(const glm::vec3& low, const glm::vec3& high) const
{
    for (const glm::vec4& p : planes) {
        // The box corner furthest along the plane's normal.
        const glm::vec3 corner(p.x >= 0.0f ? high.x : low.x, p.y >= 0.0f ? high.y : low.y,
                               p.z >= 0.0f ? high.z : low.z);
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0.0f)
            return false;
    }
    return true;
}
