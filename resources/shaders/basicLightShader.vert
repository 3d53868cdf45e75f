#version 430 core
// Lit models: the player's car and the groups of repeated objects. The vertex is
// placed with projMatrix x modelViewMatrix; the lighting happens in world space,
// so the world position (modelMatrix) and the world normal (normalMatrix, the
// object's rotation alone) go on to the fragment stage.

uniform struct Matrices {
    mat4 projMatrix;
    mat4 modelViewMatrix;
    mat4 modelMatrix;
    mat4 normalMatrix;
} matrices;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inCoord;
layout(location = 2) in vec3 inNormal;

out vec3 vWorldPosition;
out vec2 vTexCoord;
out vec3 vWorldNormal;

void main()
{
    vWorldPosition = (matrices.modelMatrix * vec4(inPosition, 1.0)).xyz;
    vWorldNormal = mat3(matrices.normalMatrix) * inNormal;
    vTexCoord = inCoord;
    gl_Position = matrices.projMatrix * matrices.modelViewMatrix * vec4(inPosition, 1.0);
}
