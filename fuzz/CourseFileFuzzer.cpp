// Fuzzes the course file reader with any bytes. It must never crash, read out
// of bounds or allocate without bound; what it refuses gets one line naming
// the file; what it takes is a course that passes the checks again, has the
// digest of its values, and builds a road that is finite everywhere, with
// every coin, ring and lamp on the lap and on the ground.
#include "track/CourseBuilder.h"
#include "track/CourseCheck.h"
#include "track/CourseFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool OnTheGround(const glm::vec3& v)
{
    return std::fabs(v.x) <= Course::kGroundReach && std::fabs(v.z) <= Course::kGroundReach && v.y == 0.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CourseReading reading = ReadCourseText(text, "course.toml");
    if (!reading.course) {
        Check(reading.error.rfind("course.toml", 0) == 0);
        Check(reading.error.find('\n') == std::string::npos);
        return 0;
    }
    const Course& course = *reading.course;
    Check(reading.error.empty());
    Check(!CheckCourse(course));
    Check(course.digest == CourseDigest(course));
    Check(course.coins.size() <= Course::kMostCoins && course.rings.size() <= Course::kMostRings &&
          course.streetLights.size() <= Course::kMostStreetLights);

    const std::shared_ptr<Path> path = BuildPath(course);
    const float lap = path->TotalLength();
    Check(std::isfinite(lap) && lap > 0.0f && lap <= Course::kLongestLap);
    for (float d = 0.0f; d < lap; d += 5.0f) {
        Check(OnTheGround(path->PointAt(d, glm::vec2(0.0f))));
        Check(Finite(path->TangentAt(d)));
    }
    for (const glm::vec3& coin : course.coins)
        Check(coin.x >= 0.0f && coin.x < lap && Finite(path->PointAt(coin.x, glm::vec2(coin.z, coin.y))));
    for (const float ring : course.rings)
        Check(ring >= 0.0f && ring < lap);
    for (const StreetLightPlace& light : course.streetLights)
        Check(light.distance >= 0.0f && light.distance < lap);
    return 0;
}
