#include "scenery/RandomFloatGenerator.h"

#include "platform/RandomSource.h"

float RandomFloatGenerator::Generate()
{
    // Single precision throughout, the divisor first, as the rain's values were tuned with.
    const float r = static_cast<float>(platform::Rand15());
    const float divisor = 32767.0f / (max - min);
    return min + r / divisor;
}
