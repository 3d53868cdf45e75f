#version 430 core
// The ghost car: the car model placed with projMatrix x modelViewMatrix; its
// shading works in eye space, where the eye is at the origin, so the position
// and the normal go on to the fragment stage as the eye sees them.

uniform struct Matrices {
    mat4 projMatrix;
    mat4 modelViewMatrix;
} matrices;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inCoord;
layout(location = 2) in vec3 inNormal;

out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec2 vTexCoord;

void main()
{
    vec4 eye = matrices.modelViewMatrix * vec4(inPosition, 1.0);
    vEyePosition = eye.xyz;
    // The model is only turned, moved and scaled alike on every axis, so its
    // own matrix carries normals too; the fragment stage normalises them.
    vEyeNormal = mat3(matrices.modelViewMatrix) * inNormal;
    vTexCoord = inCoord;
    gl_Position = matrices.projMatrix * eye;
}
