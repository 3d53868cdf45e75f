#version 430 core
// The ground square. Its vertices are world positions (the model-view matrix
// adds only a small drop below the road), so they go to the lighting as they are.
// With SUN_PER_VERTEX each vertex is also lit by the sun (without its
// highlight) and given its haze and the horizon behind it, which the fragments
// then take as they are.
#ifdef SUN_PER_VERTEX
#include "sunLighting.glsl"
#include "terrainShading.glsl"

layout(binding = 10) uniform samplerCube skyMap;

out vec3 vSunOnAlbedo;
out vec3 vHorizon;
out float vHaze;
#endif

uniform struct Matrices {
    mat4 projMatrix;
    mat4 modelViewMatrix;
} matrices;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inCoord;
layout(location = 2) in vec3 inNormal;

out vec3 vWorldPosition;
out vec2 vTexCoord;
out vec3 vWorldNormal;

void main()
{
    vWorldPosition = inPosition;
    vTexCoord = inCoord;
    vWorldNormal = inNormal;
#ifdef SUN_PER_VERTEX
    // The sun's highlight is left out: interpolated across a 40-unit tile, the
    // peak it has at a vertex near the eye would brighten the whole tile (the
    // power is convex), while on this flat ground seen from the car's views
    // the true one is faint. Measured against the full level: 3.4/255 apart
    // on average among the lamps at night with it, 0.2/255 without.
    vec3 sheen;
    DirectionalLighting(inPosition, inNormal, kGroundShininess, vSunOnAlbedo, sheen);
    vec3 toVertex = inPosition - camPosition;
    vHorizon = textureLod(skyMap, vec3(toVertex.x, 0.0, toVertex.z), 0.0).rgb;
    vHaze = HazeAt(toVertex);
#endif
    gl_Position = matrices.projMatrix * matrices.modelViewMatrix * vec4(inPosition, 1.0);
}
