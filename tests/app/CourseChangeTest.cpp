// Changing course within a run: everything that stands on the course is made
// anew from the next course and what stood on the old one goes, GL objects
// and memory with it, while the car, the rain and the programs stay. Round
// after round of changes leaves no GL error and no growth, and coming back
// to a course draws exactly what it drew before.
#include "SceneFixture.h"
#include "lighting/LightSlotProgramSet.h"

#include "lighting/LightRegistry.h"
#include "scenery/ObjectGroupRenderer.h"
#include "track/BuiltInCourses.h"
#include "track/CourseBuilder.h"

#include "support/MemoryWatch.h"

#include <cstdlib>
#include <optional>

namespace {

using scenetest::SceneTest;

class CourseChange : public SceneTest {
protected:
    void TearDown() override
    {
        if (app)
            app->ChangeCourse(OriginalCourse());
        SceneTest::TearDown();
    }

    // The frame from a fixed eye high above the start, so every course's road shows.
    std::vector<uint8_t> FromAbove()
    {
        const glm::vec3 start = app->path->PointAt(0.0f, glm::vec2(0.0f));
        app->camera->SetPose(start + glm::vec3(0.0f, 300.0f, 1.0f), start, glm::vec3(0.0f, 1.0f, 0.0f));
        return Frame();
    }
};

} // namespace

TEST_F(CourseChange, EveryCourseStandsOnItsOwnRoadAndTheRaceStartsAgain)
{
    for (const Course& course : BuiltInCourses()) {
        SCOPED_TRACE(course.id);
        Drive(30, 100.0); // three seconds into the race on whatever course came before
        app->ChangeCourse(course);
        Application& a = *app;
        EXPECT_EQ(a.course.id, course.id);
        EXPECT_EQ(a.path->TotalLength(), BuildPath(course)->TotalLength());
        EXPECT_EQ(a.player->path, a.path) << "the car drives the new road";
        EXPECT_EQ(a.coins->placements, course.coins);
        EXPECT_EQ(a.coins->collected, 0);
        EXPECT_EQ(a.floaties->transforms.size(), course.rings.size());
        EXPECT_EQ(a.streetLamps.size(), course.streetLights.size());
        EXPECT_EQ(pointLights.size(), course.streetLights.size()) << "the old course's lamps are gone";
        EXPECT_EQ(spotLights.size(), 2u) << "the car's own lamps stay, once";
        EXPECT_EQ(directionalLights.size(), 1u);
        EXPECT_EQ(a.isDay, !course.startsAtNight);
        for (const auto& lamp : a.streetLamps)
            EXPECT_EQ(lamp->isOn, a.isDay ? 0 : 1);
        EXPECT_FALSE(a.finished);
        EXPECT_EQ(a.lap.ms, 0.0);
        EXPECT_LT(a.player->distance, 20.0f);
        Drive(1, 16.0);
        Frame();
    }
}

TEST_F(CourseChange, RoundsOfChangesLeaveNoGLErrorNoGrowthAndTheSamePicture)
{
    testsupport::GLDebugErrors errors;
    ASSERT_TRUE(errors.Hears()) << "GL debug output does not report errors";
    const std::vector<uint8_t> before = FromAbove();
    // Every size of the programs that frame drew with, linked now: the rounds
    // would otherwise link the rest one per frame, which is growth of its own.
    while (app->sizedPrograms->BuildNext()) {
    }
    std::vector<long> live;
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        for (const Course& course : BuiltInCourses()) {
            app->ChangeCourse(course);
            FromAbove();
        }
        app->ChangeCourse(OriginalCourse());
        glFinish();
        if (const std::optional<long> count = testsupport::MemoryWatch::LiveAllocations())
            live.push_back(*count);
    }
    const std::vector<uint8_t> after = FromAbove();
    ASSERT_EQ(after.size(), before.size());
    // Rain falls on in between: a few pixels may differ, the rest must not.
    int differing = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differing += std::abs(after[i] - before[i]) > 2;
    EXPECT_LT(differing, static_cast<int>(after.size() / 200)) << "the first course draws as it did";
    if (live.size() == kRounds) {
        EXPECT_EQ(live.back(), live[1]) << "operator-new blocks alive after the last round against after the second";
    }
    EXPECT_EQ(errors.count, 0) << "first GL error: " << errors.first;
    EXPECT_TRUE(messages.messages.empty());
}
