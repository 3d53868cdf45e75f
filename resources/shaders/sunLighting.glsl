// The directional lights (the sun) for any stage: their uniforms, the eye, and
// their share of the lighting at a point (see lighting.glsl for the model).
// lighting.glsl includes it for the fragments; the ground's vertex stage
// includes it alone at the cheaper shading levels.
#include_part

#define MAX_DIRECTIONAL_LIGHTS 2

struct DirectionalLightData {
    int isOn;
    vec4 color;
    float ambient;
    float diffuse;
    float specular;
    vec3 direction;
};

uniform DirectionalLightData gDirectionalLights[MAX_DIRECTIONAL_LIGHTS];
uniform int directionalLightCount;
uniform vec3 camPosition;

// Bit i set: directional light i is on and has a direction.
int DirectionalLightsShining()
{
    int count = min(directionalLightCount, MAX_DIRECTIONAL_LIGHTS);
    int bits = 0;
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHTS; ++i) {
        vec3 direction = gDirectionalLights[i].direction;
        if (i < count && !(gDirectionalLights[i].isOn < 1 || dot(direction, direction) == 0.0))
            bits |= 1 << i;
    }
    return bits;
}

// The directional lights' share at a point, split so that the albedo can come
// later: the light that falls on the albedo, and the highlight added over it.
void DirectionalLighting(vec3 worldPos, vec3 normal, float shininess, out vec3 onAlbedo, out vec3 sheen)
{
    vec3 N = normalize(normal);
    vec3 V = normalize(camPosition - worldPos);
    float exponent = max(shininess, 1e-3);
    onAlbedo = vec3(0.0);
    sheen = vec3(0.0);
    // The loop runs at least once; its body adds nothing while no bit is left,
    // and every pass clears the lowest bit it lit with (as the loops of ApplyLights).
    int bits = DirectionalLightsShining();
    do {
        if (bits != 0) {
            DirectionalLightData light = gDirectionalLights[findLSB(bits)];
            // The direction is the way the rays travel and need not be unit length (the sun's is (1, -2, 1)).
            vec3 L = -normalize(light.direction);
            float nDotL = max(dot(N, L), 0.0);
            onAlbedo += light.color.rgb * (light.ambient + light.diffuse * nDotL);
            // No highlight on a face turned away from the light.
            if (nDotL > 0.0)
                sheen += light.color.rgb * light.specular * pow(max(dot(N, normalize(L + V)), 0.0), exponent);
        }
        bits &= bits - 1;
    } while (bits != 0);
}
