#include "scenery/RectangleShape.h"

#include "platform/RandomSource.h"

namespace {

// A value of [-half, half] from one draw; 0 gives -half, 32767 gives +half.
float Across(float half)
{
    const float r = static_cast<float>(platform::Rand15());
    return r / (32767.0f / (2.0f * half)) - half;
}

} // namespace

glm::vec3 RectangleShape::GetPoint()
{
    // Two statements, so that y takes the first draw whatever order the compiler
    // would evaluate the arguments of one constructor call in.
    const float y = Across(halfHeight);
    const float x = Across(halfWidth);
    return glm::vec3(x, y, 0.0f);
}
