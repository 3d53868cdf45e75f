#version 430 core
// The ghost car: a pale, see-through body whose outline glows. The scene's
// lights play no part, so it reads the same by day and by night: faint where
// the eye looks straight at a surface, brighter and more solid where a surface
// turns away, which draws the car's shape and lets the road, and the player's
// car, show through its middle. The model's texture (unit 0) only shades it
// a little, so the body keeps its panels.

uniform sampler2D modelTexture;
uniform vec3 tint;        // the body's colour
uniform vec3 glow;        // added at the outline
uniform float faceAlpha;  // opacity where a surface faces the eye
uniform float edgeAlpha;  // opacity at the outline

in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec2 vTexCoord;

out vec4 fragColor;

void main()
{
    // A model without normals would reach here with a zero vector: all outline.
    float normalLength = length(vEyeNormal);
    vec3 toEye = normalize(-vEyePosition);
    float facing = normalLength > 0.0 ? abs(dot(vEyeNormal / normalLength, toEye)) : 0.0;
    float edge = (1.0 - facing) * (1.0 - facing);
    float shade = dot(texture(modelTexture, vTexCoord).rgb, vec3(0.299, 0.587, 0.114));
    vec3 colour = tint * (0.6 + 0.4 * shade) + glow * edge;
    fragColor = vec4(colour, mix(faceAlpha, edgeAlpha, edge));
}
