#version 430 core
// The ground: grass ("texture1", unit 1) and dirt ("texture2", unit 2), each
// tiled at its own factor, mixed by the blend map ("terrainMap", unit 0, tiled
// at "mapFactor"; its red is how much dirt shows), then lit by the scene's
// lights. Far away the ground fades into the haze of the horizon behind it,
// read from the sky cube map's horizon strip (unit 11, horizon.glsl), so the
// square's edge never shows against the hills.
//
// With SUN_PER_VERTEX (the cheaper shading levels) the sun's light (without its
// highlight) and the haze come from the vertex stage, and only the lamps are
// lit per fragment: a software renderer then spends on each fragment three
// texture reads and the lamps that reach it.
#include "lighting.glsl"
#include "terrainShading.glsl"
#include "horizon.glsl"

layout(binding = 11) uniform sampler2D horizonStrip;

uniform sampler2D terrainMap;
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform float mapFactor;
uniform float terrainFactor1;
uniform float terrainFactor2;

in vec3 vWorldPosition;
in vec2 vTexCoord;
in vec3 vWorldNormal;
#ifdef SUN_PER_VERTEX
in vec3 vSunOnAlbedo;
in vec3 vHorizon;
in float vHaze;
#endif

out vec4 fragColor;

void main()
{
    float dirt = texture(terrainMap, vTexCoord * mapFactor).r;
    vec3 grass = texture(texture1, vTexCoord * terrainFactor1).rgb;
    vec3 mud = texture(texture2, vTexCoord * terrainFactor2).rgb;
    vec3 albedo = mix(grass, mud, smoothstep(0.25, 0.75, dirt));
    vec3 lit = ApplyLights(vWorldPosition, vWorldNormal, albedo, kGroundShininess);
#ifdef SUN_PER_VERTEX
    lit += albedo * vSunOnAlbedo;
    fragColor = vec4(mix(lit, vHorizon, vHaze), 1.0);
#else
    vec3 toFragment = vWorldPosition - camPosition;
    vec3 horizon = HorizonAt(horizonStrip, toFragment);
    fragColor = vec4(mix(lit, horizon, HazeAt(toFragment)), 1.0);
#endif
}
