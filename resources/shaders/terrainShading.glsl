// What both stages of the ground's program share: at the cheaper shading
// levels (SUN_PER_VERTEX) the vertex stage lights the ground by the sun and
// fades it into the haze, with these same figures.
#include_part

// Wet grass and mud: a soft, low highlight.
const float kGroundShininess = 12.0;
// Distance at which the haze has taken about 63% of the ground's colour.
const float kHazeDistance = 420.0;

// How much of the haze has taken the ground at `toPoint` from the eye.
float HazeAt(vec3 toPoint)
{
    return 1.0 - exp(-dot(toPoint, toPoint) / (kHazeDistance * kHazeDistance));
}
