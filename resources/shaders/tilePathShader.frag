#version 430 core
// The road's colour: the road texture (unit 0), repeated "tileFactor" times per
// 60 units along the road and once across it, lit by the scene's lights.
#include "lighting.glsl"

uniform sampler2D roadTexture;
uniform float tileFactor;

in vec3 vWorldPosition;
in vec2 vTexCoord;
in vec3 vWorldNormal;

out vec4 fragColor;

// Asphalt with a wet sheen: a broad, moderate highlight.
const float kRoadShininess = 48.0;

void main()
{
    vec4 texel = texture(roadTexture, vec2(vTexCoord.x * tileFactor, vTexCoord.y));
    fragColor = vec4(ApplyLights(vWorldPosition, vWorldNormal, texel.rgb, kRoadShininess), 1.0);
}
