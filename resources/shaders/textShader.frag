#version 430 core
// Plain screen text: the glyph's coverage (red channel of unit 0) as the alpha
// of the colour "vColour".

uniform sampler2D sampler0;
uniform vec4 vColour;

in vec2 vTexCoord;

out vec4 fragColor;

void main()
{
    float coverage = texture(sampler0, vTexCoord).r;
    fragColor = vec4(vColour.rgb, vColour.a * coverage);
}
