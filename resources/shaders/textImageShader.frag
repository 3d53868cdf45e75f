#version 430 core
// A line of text kept as a picture (unit 0): colour premultiplied by alpha,
// passed on as it is, for blending with (1, 1 - alpha).

uniform sampler2D sampler0;

in vec2 vTexCoord;

out vec4 fragColor;

void main()
{
    fragColor = texture(sampler0, vTexCoord);
}
