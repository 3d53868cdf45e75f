// Each built-in course driven hands off, without a window: the car rides the
// centre line from where it sets off to past the end of the lap and collects
// exactly the coins a car on the centre line can reach, worked out here from
// the course's own coins.
#include "gameplay/CoinController.h"
#include "gameplay/PlayerController.h"
#include "track/BuiltInCourses.h"
#include "track/CourseBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CourseLap, HandsOffEachBuiltInCourseTakesEveryCoinOnTheCentreLine)
{
    // The game's updates at 60 a second.
    constexpr float kFrameMs = 1000.0f / 60.0f;
    for (const Course& course : BuiltInCourses()) {
        const std::shared_ptr<Path> path = BuildPath(course);
        auto car = std::make_shared<PlayerController>(path, nullptr, nullptr, nullptr);
        CoinController coins(nullptr, path, course.coins, car, nullptr);

        int reachable = 0;
        for (const glm::vec3& coin : course.coins)
            if (std::fabs(coin.z) < CoinController::kReachAcross &&
                coin.x > car->distance - CoinController::kReachAlong)
                ++reachable;
        ASSERT_GT(reachable, 0) << course.id;

        // As the game goes: the lap is over once the car is past its end, and
        // every update that moves the car is followed by a look for a coin.
        const int most = static_cast<int>(path->TotalLength() / car->speed * 60.0f) + 60;
        int frames = 0;
        while (car->distance <= path->TotalLength()) {
            car->Update(kFrameMs);
            coins.CheckPickUp();
            ASSERT_LT(++frames, most) << course.id;
        }
        EXPECT_EQ(car->lateralOffset, 0.0f) << course.id;
        EXPECT_EQ(coins.collected, reachable) << course.id;
    }
}
