#version 430 core
// Colour and alpha straight from the texture on unit 0 (the rain drop image, or
// a coin model's colour texture); the rain blends it over the scene.

uniform sampler2D particleTexture;

in vec2 vTexCoord;

out vec4 fragColor;

void main()
{
    vec4 texel = texture(particleTexture, vTexCoord);
    // Fully transparent texels would still write depth and cut holes in what
    // is drawn behind them later.
    if (texel.a < 0.004)
        discard;
    fragColor = texel;
}
