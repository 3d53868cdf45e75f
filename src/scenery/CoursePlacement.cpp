/*
 * Turns distances along a path into placements for repeated objects. The path supplies a point and
 * a tangent at each distance; the tangent gives the turn and a sideways offset gives the stand.
 * Results come out in input order, and nothing is kept between calls.
 */
#include "scenery/CoursePlacement.h"

#include "track/Path.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/geometric.hpp>
#include <glm/gtx/vector_angle.hpp>

#include <cmath>

namespace {

constexpr float kQuarterTurn = 1.5707964f;
constexpr double kHalfTurn = 3.141592653589793;

// Street lights stand this far from the centre line; their lamps hang nearer
// the road and this high above it.
constexpr float kPostOffset = 4.1f;
// Both offsets are measured from the centre line, so a lamp hangs 4.1 - 3.35 = 0.75 inward of its
// post.
constexpr float kLampOffset = 3.35f;
constexpr float kLampHeight = 4.75f;

} // namespace

// The signed angle runs from the flattened tangent to +x, which is the turn about +y with its sign
// already right: a tangent of (0, 0, 1) gives -pi/2, and that turn takes +x to +z. The tangent
// needs a horizontal part, since its length is the divisor.
float HeadingAngle(const Path& path, float d)
{
    const glm::vec3 t = path.TangentAt(d);
    const glm::vec2 direction = glm::vec2(t.x, t.z) / std::sqrt(t.x * t.x + t.z * t.z);
    return glm::orientedAngle(direction, glm::vec2(1.0f, 0.0f));
}

std::vector<ObjectTransform> FloatyTransforms(const Path& path, const std::vector<float>& distances)
{
    std::vector<ObjectTransform> transforms;
    for (const float d : distances) {
        const glm::vec3 t = path.TangentAt(d);
        // For a tangent of (1, 0, 0) the axis is (0, 0, 1), and the quarter turn takes +y to -x,
        // along the road. The axis is horizontal, so the ring stays upright on a slope too.
        transforms.push_back(ObjectTransform{path.PointAt(d, glm::vec2(0.0f)), glm::cross(t, glm::vec3(0.0f, 1.0f, 0.0f)),
                                             kQuarterTurn, 1.0f});
    }
    return transforms;
}

StreetLightLayout PlaceStreetLights(const Path& path, const std::vector<StreetLightPlace>& lights)
{
    StreetLightLayout layout;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (const StreetLightPlace& light : lights) {
        const float d = light.distance;
        if (light.side == StreetLightSide::Right) {
            layout.transforms.push_back(
                ObjectTransform{path.PointAt(d, glm::vec2(-kPostOffset, 0.0f)), up, HeadingAngle(path, d), 1.0f});
            // One transform and one lamp are pushed per light on either side, so the same index
            // names both.
            layout.lampPositions.push_back(path.PointAt(d, glm::vec2(-kLampOffset, kLampHeight)));
            continue;
        }
        // The left-hand light faces the other way, across the road.
        const float turned = static_cast<float>(static_cast<double>(HeadingAngle(path, d)) + kHalfTurn);
        layout.transforms.push_back(ObjectTransform{path.PointAt(d, glm::vec2(kPostOffset, 0.0f)), up, turned, 1.0f});
        layout.lampPositions.push_back(path.PointAt(d, glm::vec2(kLampOffset, kLampHeight)));
    }
    return layout;
}

PointLight StreetLampTemplate()
{
    PointLight lamp;
    lamp.isOn = 0;
    lamp.color = glm::vec4(5.0f);
    lamp.ambient = 0.9f;
    lamp.diffuse = 0.7f;
    lamp.specular = 0.9f;
    lamp.range = 20.0f;
    lamp.attenuation = PointLight::Attenuation{1.0f, 0.0f, 0.5f};
    return lamp;
}
