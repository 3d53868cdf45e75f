#version 430 core
// The ground square. Its vertices are world positions (the model-view matrix
// adds only a small drop below the road), so they go to the lighting as they are.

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
    gl_Position = matrices.projMatrix * matrices.modelViewMatrix * vec4(inPosition, 1.0);
}
