#version 430 core
// Outlined screen text. The glyph's coverage (red channel of unit 0) is filled
// with "vColour"; round it, an outline of "outlineColor" whose radius grows with
// "outlineWidth": outlineWidth x 64 glyph texels (0.02 gives about 1.3 of the
// 32-pixel glyph's texels, scaled with the text), at most 3.5. The outline is the largest coverage found on "quality" rings of eight
// samples between the glyph and the outline's radius, so a higher quality gives
// a smoother, more even edge.

uniform sampler2D sampler0;
uniform vec4 vColour;
uniform vec4 outlineColor;
uniform float outlineWidth;
uniform int quality;

in vec2 vTexCoord;

out vec4 fragColor;

// The size the glyphs were rendered at, in texels per em.
const float kGlyphEm = 32.0;
// Glyph images keep four empty texels round the glyph; the outline stays inside them.
const float kMaxRadiusTexels = 3.5;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(sampler0, 0));
    float fill = texture(sampler0, vTexCoord).r;

    float radius = clamp(outlineWidth * kGlyphEm * 2.0, 0.0, kMaxRadiusTexels);
    int rings = clamp(quality, 1, 16);
    float outline = fill;
    // A loop with its test at the end: llvmpipe runs a loop's body once more
    // after its last pass when the test comes first, at the full cost of a ring.
    int ring = 1;
    do {
        float r = radius * float(ring) / float(rings);
        for (int k = 0; k < 8; ++k) {
            // Each ring is turned half a step against the one before, for rounder corners.
            float angle = (float(k) + 0.5 * float(ring & 1)) * 0.78539816;
            vec2 offset = vec2(cos(angle), sin(angle)) * r * texel;
            outline = max(outline, texture(sampler0, vTexCoord + offset).r);
        }
    } while (++ring <= rings);

    vec4 colour = mix(outlineColor, vColour, fill);
    float alpha = max(fill * vColour.a, outline * outlineColor.a);
    fragColor = vec4(colour.rgb, alpha);
}
