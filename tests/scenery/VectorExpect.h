#pragma once
// Component-wise comparison of vectors within a tolerance, for the scenery,
// track, gameplay and game-rule tests.
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <string>

namespace vectortest {

inline void ExpectVec3(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same, saying which vector a failure is about.
inline void ExpectVec3(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace vectortest
