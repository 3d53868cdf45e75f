// Lighting shared by every lit program (road, terrain, car, object groups).
//
// Use: in a fragment stage, after the "#version 430 core" line, write
//     #include "lighting.glsl"
// and colour the fragment with
//     vec3 ApplyLights(vec3 worldPos, vec3 normal, vec3 albedo, float shininess)
// worldPos  - the fragment's position in world space
// normal    - its surface normal in world space (any length, not zero)
// albedo    - the surface colour the lights fall on (e.g. the texel's rgb)
// shininess - Blinn-Phong exponent of the highlight, > 0 (e.g. 8 dull, 64 glossy)
// It returns the lit colour (not clamped); the caller picks the alpha.
//
// This file declares, so the including file must not declare them again:
//     uniform vec3 camPosition;            the eye, for the highlights
//     uniform int directionalLightCount, pointLightCount, spotLightCount;
//     uniform ... gDirectionalLights[2], gPointLights[16], gSpotLights[4];
// with the members the game uploads: isOn, color, ambient, diffuse, specular;
// direction (directional); position, range, attenuation.c0/.c1/.c2 (point and
// spot); direction, cutOffAngle, expFactor (spot). Counts above the array
// sizes are clamped.
//
// The model, per light: colour.rgb x (ambient + diffuse x N.L) x albedo, plus
// colour.rgb x specular x (N.H)^shininess with H halfway between the light and
// the eye. Point and spot lights are scaled by 1 / (c0 + c1 d + c2 d^2) and
// give nothing beyond `range`. A spot light's `cutOffAngle` is the half-angle
// of its cone (axis to edge); inside, the light fades from the axis to the edge
// as ((cos a - cos cutOff) / (1 - cos cutOff)) ^ expFactor. Lights with isOn
// below 1 are skipped, as are point and spot lights out of range and spot
// lights whose cone misses the fragment.
//
// The skipping is shaped for software renderers (Mesa's llvmpipe), which run
// a group of fragments in lock-step: an if costs its body whether or not any
// fragment takes it, and a loop runs its body until no fragment in the group
// wants another pass. So a cheap first pass collects, as bits, the lights of a
// kind that reach the fragment, and the full lighting then runs in a loop over
// those bits alone, in index order, as often as the group needs and never less
// than once.
//
// A program may instead be built for a list of lights chosen per draw: with
// POINT_SLOTS (0 to 8) and SPOT_SLOTS (0 to 4) defined, gPointLights and
// gSpotLights hold only that many slots, the draw puts in them the lights that
// can reach what it draws (on, aimed, within range of its bounds), and every
// slot is lit in turn, with no counts or on-switches read. An empty slot has a
// negative range, so it reaches nothing. The slots are indexed by constants,
// which llvmpipe reads once per group of fragments, and a draw pays only for
// the slots it has.
//
// With SUN_PER_VERTEX defined, ApplyLights leaves the directional lights out:
// the vertex stage lights the vertices by them (DirectionalLighting, included
// there too) and the fragments add the lamps alone.
//
// Only the lines below "#include_part" reach the including shader.
#include_part
#include "sunLighting.glsl"

#ifdef POINT_SLOTS
#define MAX_POINT_LIGHTS max(POINT_SLOTS, 1)
#define MAX_SPOT_LIGHTS max(SPOT_SLOTS, 1)
#else
#define MAX_POINT_LIGHTS 16
#define MAX_SPOT_LIGHTS 4
#endif

struct LightAttenuation {
    float c0;
    float c1;
    float c2;
};

struct PointLightData {
    int isOn;
    vec4 color;
    float ambient;
    float diffuse;
    float specular;
    vec3 position;
    float range;
    LightAttenuation attenuation;
};

struct SpotLightData {
    int isOn;
    vec4 color;
    float ambient;
    float diffuse;
    float specular;
    vec3 position;
    float range;
    LightAttenuation attenuation;
    vec3 direction;
    float cutOffAngle;
    float expFactor;
};

uniform PointLightData gPointLights[MAX_POINT_LIGHTS];
uniform SpotLightData gSpotLights[MAX_SPOT_LIGHTS];
uniform int pointLightCount;
uniform int spotLightCount;

// One light's ambient, diffuse and specular terms for the unit vector L towards it.
vec3 LightTerms(vec4 color, float ambientFactor, float diffuseFactor, float specularFactor,
                vec3 L, vec3 N, vec3 V, vec3 albedo, float shininess)
{
    float nDotL = max(dot(N, L), 0.0);
    vec3 lit = color.rgb * (ambientFactor + diffuseFactor * nDotL) * albedo;
    // No highlight on a face turned away from the light.
    if (nDotL > 0.0) {
        vec3 H = normalize(L + V);
        lit += color.rgb * specularFactor * pow(max(dot(N, H), 0.0), shininess);
    }
    return lit;
}

float LightAttenuationAt(LightAttenuation a, float d)
{
    // Guards against a light left with all three coefficients at zero.
    return 1.0 / max(a.c0 + a.c1 * d + a.c2 * d * d, 1e-4);
}

// Whether a light at `position` is on and within `range` of the fragment; if so,
// also the unit vector L towards it and the distance d.
bool ReachesFragment(int isOn, vec3 position, float range, vec3 worldPos, out vec3 L, out float d)
{
    L = vec3(0.0);
    d = 0.0;
    if (isOn < 1)
        return false;
    vec3 toLight = position - worldPos;
    d = length(toLight);
    if (d > range)
        return false;
    L = toLight / max(d, 1e-4);
    return true;
}

// The unit vector L towards a light at `position` and its distance d, as
// ReachesFragment gives them for a light that reaches the fragment.
void TowardsLight(vec3 position, vec3 worldPos, out vec3 L, out float d)
{
    vec3 toLight = position - worldPos;
    d = length(toLight);
    L = toLight / max(d, 1e-4);
}

#ifndef POINT_SLOTS
// Bit i set: point light i is on and within its range of the fragment.
int PointLightsReaching(vec3 worldPos)
{
    int count = min(pointLightCount, MAX_POINT_LIGHTS);
    int bits = 0;
    vec3 L;
    float d;
    // Written out for each of the MAX_POINT_LIGHTS elements: the compiler leaves a
    // loop this long rolled, and llvmpipe then fetches each light's fields lane
    // by lane instead of once.
#define POINT_LIGHT_BIT(i) \
    if (i < count && ReachesFragment(gPointLights[i].isOn, gPointLights[i].position, gPointLights[i].range, \
                                     worldPos, L, d)) \
        bits |= 1 << i;
    POINT_LIGHT_BIT(0) POINT_LIGHT_BIT(1) POINT_LIGHT_BIT(2) POINT_LIGHT_BIT(3)
    POINT_LIGHT_BIT(4) POINT_LIGHT_BIT(5) POINT_LIGHT_BIT(6) POINT_LIGHT_BIT(7)
    POINT_LIGHT_BIT(8) POINT_LIGHT_BIT(9) POINT_LIGHT_BIT(10) POINT_LIGHT_BIT(11)
    POINT_LIGHT_BIT(12) POINT_LIGHT_BIT(13) POINT_LIGHT_BIT(14) POINT_LIGHT_BIT(15)
#undef POINT_LIGHT_BIT
    return bits;
}

#endif

// Whether spot light `light`, which is on and within range (L towards it), holds
// the fragment inside its cone; also the cosines of the angle off the axis and
// of the cut-off.
bool InsideCone(SpotLightData light, vec3 L, out float cosAngle, out float cosCutOff)
{
    cosAngle = dot(-L, light.direction / length(light.direction));
    cosCutOff = cos(light.cutOffAngle);
    return !(cosAngle < cosCutOff);
}

#ifndef POINT_SLOTS
// Bit i set: spot light i is aimed, on, within range and holds the fragment in its cone.
int SpotLightsReaching(vec3 worldPos)
{
    int count = min(spotLightCount, MAX_SPOT_LIGHTS);
    int bits = 0;
    vec3 L;
    float d;
    float cosAngle;
    float cosCutOff;
    for (int i = 0; i < MAX_SPOT_LIGHTS; ++i) {
        SpotLightData light = gSpotLights[i];
        // A lamp not yet aimed has no cone to shine into.
        if (i < count && length(light.direction) != 0.0
            && ReachesFragment(light.isOn, light.position, light.range, worldPos, L, d)
            && InsideCone(light, L, cosAngle, cosCutOff))
            bits |= 1 << i;
    }
    return bits;
}

#else
// What point light `light` in a slot adds to the fragment: nothing beyond its range.
vec3 PointSlot(PointLightData light, vec3 worldPos, vec3 N, vec3 V, vec3 albedo, float exponent)
{
    vec3 L;
    float d;
    TowardsLight(light.position, worldPos, L, d);
    vec3 lit = vec3(0.0);
    if (!(d > light.range))
        lit = LightAttenuationAt(light.attenuation, d)
            * LightTerms(light.color, light.ambient, light.diffuse, light.specular, L, N, V, albedo, exponent);
    return lit;
}

// What spot light `light` in a slot adds: nothing beyond its range or outside its cone.
vec3 SpotSlot(SpotLightData light, vec3 worldPos, vec3 N, vec3 V, vec3 albedo, float exponent)
{
    vec3 L;
    float d;
    float cosAngle;
    float cosCutOff;
    TowardsLight(light.position, worldPos, L, d);
    vec3 lit = vec3(0.0);
    if (!(d > light.range) && InsideCone(light, L, cosAngle, cosCutOff)) {
        float towardsAxis = clamp((cosAngle - cosCutOff) / max(1.0 - cosCutOff, 1e-4), 0.0, 1.0);
        float cone = light.expFactor > 0.0 ? pow(towardsAxis, light.expFactor) : 1.0;
        lit = cone * LightAttenuationAt(light.attenuation, d)
            * LightTerms(light.color, light.ambient, light.diffuse, light.specular, L, N, V, albedo, exponent);
    }
    return lit;
}
#endif

vec3 ApplyLights(vec3 worldPos, vec3 normal, vec3 albedo, float shininess)
{
    vec3 N = normalize(normal);
    vec3 V = normalize(camPosition - worldPos);
    float exponent = max(shininess, 1e-3);
    vec3 result = vec3(0.0);
    vec3 L;
    float d;

#ifndef SUN_PER_VERTEX
    vec3 onAlbedo;
    vec3 sheen;
    DirectionalLighting(worldPos, normal, shininess, onAlbedo, sheen);
    result = onAlbedo * albedo + sheen;
#endif

#ifdef POINT_SLOTS
    // Written out per slot, so that every slot is read at a constant index.
#define POINT_SLOT(i) result += PointSlot(gPointLights[i], worldPos, N, V, albedo, exponent);
#define SPOT_SLOT(i) result += SpotSlot(gSpotLights[i], worldPos, N, V, albedo, exponent);
#if POINT_SLOTS > 0
    POINT_SLOT(0)
#endif
#if POINT_SLOTS > 1
    POINT_SLOT(1)
#endif
#if POINT_SLOTS > 2
    POINT_SLOT(2)
#endif
#if POINT_SLOTS > 3
    POINT_SLOT(3)
#endif
#if POINT_SLOTS > 4
    POINT_SLOT(4)
#endif
#if POINT_SLOTS > 5
    POINT_SLOT(5)
#endif
#if POINT_SLOTS > 6
    POINT_SLOT(6)
#endif
#if POINT_SLOTS > 7
    POINT_SLOT(7)
#endif
#if SPOT_SLOTS > 0
    SPOT_SLOT(0)
#endif
#if SPOT_SLOTS > 1
    SPOT_SLOT(1)
#endif
#if SPOT_SLOTS > 2
    SPOT_SLOT(2)
#endif
#if SPOT_SLOTS > 3
    SPOT_SLOT(3)
#endif
#undef POINT_SLOT
#undef SPOT_SLOT
#else
    int bits = PointLightsReaching(worldPos);
    do {
        if (bits != 0) {
            PointLightData light = gPointLights[findLSB(bits)];
            TowardsLight(light.position, worldPos, L, d);
            result += LightAttenuationAt(light.attenuation, d)
                    * LightTerms(light.color, light.ambient, light.diffuse, light.specular, L, N, V, albedo, exponent);
        }
        bits &= bits - 1;
    } while (bits != 0);

    bits = SpotLightsReaching(worldPos);
    do {
        if (bits != 0) {
            SpotLightData light = gSpotLights[findLSB(bits)];
            float cosAngle;
            float cosCutOff;
            TowardsLight(light.position, worldPos, L, d);
            InsideCone(light, L, cosAngle, cosCutOff);
            float towardsAxis = clamp((cosAngle - cosCutOff) / max(1.0 - cosCutOff, 1e-4), 0.0, 1.0);
            float cone = light.expFactor > 0.0 ? pow(towardsAxis, light.expFactor) : 1.0;
            result += cone * LightAttenuationAt(light.attenuation, d)
                    * LightTerms(light.color, light.ambient, light.diffuse, light.specular, L, N, V, albedo, exponent);
        }
        bits &= bits - 1;
    } while (bits != 0);
#endif
    return result;
}
