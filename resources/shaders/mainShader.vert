#version 430 core
// The main program: the sky box (when "renderSkybox" is 1) and the finish line.
// For the sky the model-view matrix is the view moved to the eye, so the vertex
// position itself is the direction from the eye to look up in the cube map.

uniform struct Matrices {
    mat4 projMatrix;
    mat4 modelViewMatrix;
    mat3 normalMatrix;
} matrices;

uniform int renderSkybox;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inCoord;
layout(location = 2) in vec3 inNormal;

out vec3 vSkyDirection;
out vec2 vTexCoord;
out vec3 vEyePosition;
out vec3 vEyeNormal;

void main()
{
    vec4 eyePosition = matrices.modelViewMatrix * vec4(inPosition, 1.0);
    vSkyDirection = inPosition;
    vTexCoord = inCoord;
    vEyePosition = eyePosition.xyz;
    vEyeNormal = matrices.normalMatrix * inNormal;
    gl_Position = matrices.projMatrix * eyePosition;
    // The sky sits exactly on the far plane wherever the box's corners are, so
    // the far plane can never cut it open and everything the far plane lets
    // through lies in front of it (the sky is drawn with a less-or-equal test).
#ifdef SKY_ONLY
    gl_Position.z = gl_Position.w;
#else
    if (renderSkybox == 1)
        gl_Position.z = gl_Position.w;
#endif
}
