#version 430 core
// The model's texture (unit 0) lit by every light of the scene, in world space.
#include "lighting.glsl"

uniform sampler2D modelTexture;

in vec3 vWorldPosition;
in vec2 vTexCoord;
in vec3 vWorldNormal;

out vec4 fragColor;

// Painted metal and plastic: a fairly tight highlight.
const float kModelShininess = 32.0;

void main()
{
    vec4 texel = texture(modelTexture, vTexCoord);
    // A model without normals would reach the lighting with a zero vector.
    vec3 normal = dot(vWorldNormal, vWorldNormal) > 0.0 ? vWorldNormal : vec3(0.0, 1.0, 0.0);
    fragColor = vec4(ApplyLights(vWorldPosition, normal, texel.rgb, kModelShininess), texel.a);
}
