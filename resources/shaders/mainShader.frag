#version 430 core
// The sky box from the cube map on unit 10, or a model (the finish line) lit in
// eye space by "light1" with "material1": Phong ambient, diffuse and specular
// terms over the model's texture on unit 0 when "bUseTexture" is 1.

uniform struct LightInfo {
    vec4 position; // eye space
    vec3 La;
    vec3 Ld;
    vec3 Ls;
} light1;

uniform struct MaterialInfo {
    vec3 Ma;
    vec3 Md;
    vec3 Ms;
    float shininess;
} material1;

uniform sampler2D sampler0;
uniform samplerCube CubeMapTex;
uniform int bUseTexture;
uniform int renderSkybox;

in vec3 vSkyDirection;
in vec2 vTexCoord;
in vec3 vEyePosition;
in vec3 vEyeNormal;

out vec4 fragColor;

vec3 PhongModel(vec3 p, vec3 n)
{
    vec3 s = normalize(light1.position.xyz - p);
    vec3 v = normalize(-p);
    vec3 r = reflect(-s, n);
    float sDotN = max(dot(s, n), 0.0);
    vec3 ambient = light1.La * material1.Ma;
    vec3 diffuse = light1.Ld * material1.Md * sDotN;
    vec3 specular = vec3(0.0);
    if (sDotN > 0.0)
        specular = light1.Ls * material1.Ms * pow(max(dot(r, v), 0.0), max(material1.shininess, 1.0));
    return ambient + diffuse + specular;
}

void main()
{
#ifdef SKY_ONLY
    // Built with SKY_ONLY, the program draws the sky alone: a software renderer
    // shades the model's path too wherever "renderSkybox" skips it.
    fragColor = texture(CubeMapTex, vSkyDirection);
#else
    if (renderSkybox == 1) {
        fragColor = texture(CubeMapTex, vSkyDirection);
        return;
    }
    vec4 base = bUseTexture == 1 ? texture(sampler0, vTexCoord) : vec4(1.0);
    vec3 n = normalize(vEyeNormal);
    // Models are not always closed; light the side that faces the eye.
    if (!gl_FrontFacing)
        n = -n;
    fragColor = vec4(PhongModel(vEyePosition, n) * base.rgb, base.a);
#endif
}
