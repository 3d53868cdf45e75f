#version 430 core
// Instanced particles: the rain drops and the coins. Each instance reads its own
// record from the storage buffer at binding point 3 (the 64-byte std430 record
// the game uploads) and places the mesh: scale, then turn by the axis and angle
// of `rotation`, then move to `position`. A dead instance (a free rain slot, a
// collected coin) is put outside the clip volume, so it yields no fragment.
// A draw may cover a run of the records only: its first is `firstInstance`.
// It may also take every `instanceStride`-th record alone, each mesh widened
// `streakWidth` times across (its x and y; a rain streak's length is its z):
// the rain drawn as fewer, wider streaks at the leanest shading level.

uniform struct Matrices {
    mat4 projMatrix;
    mat4 modelViewMatrix;
} matrices;
uniform int firstInstance;
uniform int instanceStride = 1;
uniform float streakWidth = 1.0;

struct ParticleInstance {
    int alive;
    vec3 position;
    vec4 rotation; // axis in xyz, angle in radians in w
    vec3 scale;
};

layout(std430, binding = 3) readonly buffer ParticleInstances {
    ParticleInstance instances[];
};

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inCoord;

out vec2 vTexCoord;

// Counter-clockwise about the axis for a positive angle, as GLM's rotate turns.
vec3 RotateAboutAxis(vec3 v, vec3 axis, float angle)
{
    float axisLength = length(axis);
    if (axisLength == 0.0)
        return v;
    vec3 k = axis / axisLength;
    float c = cos(angle);
    float s = sin(angle);
    return v * c + cross(k, v) * s + k * dot(k, v) * (1.0 - c);
}

void main()
{
    ParticleInstance instance = instances[firstInstance + gl_InstanceID * max(instanceStride, 1)];
    vTexCoord = inCoord;
    if (instance.alive == 0) {
        // Every vertex of the instance at the same point beyond the far corner:
        // the triangles are clipped away whole.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec3 across = vec3(streakWidth, streakWidth, 1.0);
    vec3 placed = RotateAboutAxis(inPosition * across * instance.scale, instance.rotation.xyz, instance.rotation.w)
                + instance.position;
    gl_Position = matrices.projMatrix * matrices.modelViewMatrix * vec4(placed, 1.0);
}
