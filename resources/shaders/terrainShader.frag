#version 430 core
// The ground: grass ("texture1", unit 1) and dirt ("texture2", unit 2), each
// tiled at its own factor, mixed by the blend map ("terrainMap", unit 0, tiled
// at "mapFactor"; its red is how much dirt shows), then lit by the scene's lights.
#include "lighting.glsl"

uniform sampler2D terrainMap;
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform float mapFactor;
uniform float terrainFactor1;
uniform float terrainFactor2;

in vec3 vWorldPosition;
in vec2 vTexCoord;
in vec3 vWorldNormal;

out vec4 fragColor;

// Wet grass and mud: a soft, low highlight.
const float kGroundShininess = 12.0;

void main()
{
    float dirt = texture(terrainMap, vTexCoord * mapFactor).r;
    vec3 grass = texture(texture1, vTexCoord * terrainFactor1).rgb;
    vec3 mud = texture(texture2, vTexCoord * terrainFactor2).rgb;
    vec3 albedo = mix(grass, mud, smoothstep(0.25, 0.75, dirt));
    fragColor = vec4(ApplyLights(vWorldPosition, vWorldNormal, albedo, kGroundShininess), 1.0);
}
