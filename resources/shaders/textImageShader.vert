#version 430 core
// A line of text kept as a picture: its rectangle in pixels, the unit square
// placed and sized by the model-view matrix and mapped to the window by the
// orthographic projection.

uniform struct Matrices {
    mat4 projMatrix;
    mat4 modelViewMatrix;
} matrices;

layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inCoord;

out vec2 vTexCoord;

void main()
{
    vTexCoord = inCoord;
    gl_Position = matrices.projMatrix * matrices.modelViewMatrix * vec4(inPosition, 0.0, 1.0);
}
