// The sky's colour on the horizon, read from the horizon strip: the middle
// rows of the sky cube map's four side faces laid end to end (+X, +Z, -X,
// -Z), so that going round the horizon runs along the strip (CubeMapTexture
// builds it). A lookup there costs a fraction of a cube map's: no face to
// choose among six, no mipmap levels, one small 2D texture.
//
//     vec3 HorizonAt(sampler2D strip, vec3 toPoint)
// strip   - the horizon strip (linear filtering, repeating along its length)
// toPoint - the direction to look along; its height is ignored
// It returns what the cube map holds at (toPoint.x, 0, toPoint.z), at its
// finest level. Straight down (x and z both zero) gives some colour on the
// horizon rather than no number, for a caller to weigh by nothing.
#include_part

vec3 HorizonAt(sampler2D strip, vec3 toPoint)
{
    vec2 d = toPoint.xz;
    vec2 a = abs(d);
    // The face a cube map would read, with its coordinate from 0 to 1 the way
    // round the strip runs (the face's own s, turned about).
    bool alongX = a.x >= a.y;
    float major = alongX ? d.x : d.y;
    float minor = alongX ? d.y : -d.x;
    float face = alongX ? (d.x > 0.0 ? 0.0 : 2.0) : (d.y > 0.0 ? 1.0 : 3.0);
    float across = 0.5 + 0.5 * minor / (major == 0.0 ? 1.0 : major);
    return texture(strip, vec2((face + across) * 0.25, 0.5)).rgb;
}
