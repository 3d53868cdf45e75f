// The coins without a window: the placement table, the records built from the
// path, the pick-up reach and its bounds, one coin per call, and the reset.
#include "gameplay/CoinController.h"
#include "render/CurrentContext.h"
#include "track/CourseLayout.h"
#include "track/LineSegment.h"

#include "support/Fakes.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

namespace {

// Places coins along a path, drives a car onto them by setting its position directly, and checks
// which coins are collected and what their instance records hold. The path made here is a straight
// line of 1000 units along +x from the origin, so distance along it equals x. Rig joins a car and
// a CoinController on one path, with no models or shader program, since nothing is drawn. A test
// then calls PutCar, CheckPickUp and, where wanted, Reset, and reads the collected count and the
// alive flags.
std::shared_ptr<Path> StraightPath()
{
    return std::make_shared<Path>(std::vector<std::shared_ptr<PathSegment>>{
        std::make_shared<LineSegment>(glm::vec3(0.0f), glm::vec3(1000.0f, 0.0f, 0.0f), 2)});
}

struct Rig {
    // A placement is (distance along the path, height, offset across it), not a point in the
    // world. The car is made first because the coins take it.
    explicit Rig(std::vector<glm::vec3> placements, std::shared_ptr<Path> path = StraightPath())
    {
        car = std::make_shared<PlayerController>(path, nullptr, nullptr, nullptr);
        coins = std::make_unique<CoinController>(nullptr, path, placements, car, nullptr);
    }
    // Update is not called afterwards, so CheckPickUp has to work from these two values and not
    // from a world position computed by an update.
    void PutCar(float distance, float offset)
    {
        car->distance = distance;
        car->lateralOffset = offset;
    }
    std::shared_ptr<PlayerController> car;
    std::unique_ptr<CoinController> coins;
};

} // namespace

TEST(CoinPlacements, SixtyOneCoinsAtHeightOneInRunsAlongTheCourse)
{
    const std::vector<glm::vec3> table = CoinPlacements();
    // Fatal on failure, because the checks below index the table up to 60.
    ASSERT_EQ(table.size(), 61u);
    for (const glm::vec3& coin : table)
        EXPECT_EQ(coin.y, 1.0f);
    // First and last of each run: (distance, offset).
    const std::pair<int, glm::vec2> checks[] = {
        {0, {50, 0}},      {4, {90, 2.7f}},     {5, {150, -2}},     {9, {190, -2}},     {10, {230, -2}},
        {18, {390, 2}},    {19, {440, 1}},      {23, {460, 1}},     {24, {560, -2}},    {32, {600, -0.4f}},
        {33, {720, 1.5f}}, {43, {770, -1.5f}},  {44, {950, 2.5f}},  {49, {1000, 2.5f}}, {50, {1120, -2.5f}},
        {55, {1170, 2.5f}}, {56, {1230, 0.5f}}, {60, {1250, 0.5f}},
    };
    for (const auto& [index, expected] : checks) {
        EXPECT_EQ(table[index].x, expected.x) << "coin " << index;
        EXPECT_EQ(table[index].z, expected.y) << "coin " << index;
    }
    // Strictly increasing, so no two coins share a distance and a lower index is met first.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].x, table[i].x) << "coins are listed in driving order";
}

TEST(CoinController, RecordsStandOnThePathTurnedUprightAcrossTheRoad)
{
    std::shared_ptr<Path> course = BuildCoursePath();
    Rig rig(CoinPlacements(), course);
    const std::vector<ParticleInstance>& records = rig.coins->instances;
    ASSERT_EQ(records.size(), 61u);
    // Coin 0 at distance 50 lies on the first piece, heading +x.
    EXPECT_EQ(records[0].alive, 1);
    // The first three numbers are the axis and the last is the angle, a quarter turn. Heading +x
    // makes the axis (0, 0, 1).
    EXPECT_EQ(records[0].rotation, glm::vec4(0.0f, 0.0f, 1.0f, glm::half_pi<float>()));
    EXPECT_EQ(records[0].scale, glm::vec3(0.5f));
    // PointAt takes the offset and then the height, the reverse of their order in a placement:
    // (50, 1, 0) becomes 50 with (0, 1).
    EXPECT_EQ(records[0].position, course->PointAt(50.0f, glm::vec2(0.0f, 1.0f)));
    EXPECT_EQ(records[0].position, glm::vec3(20.0f, 1.0f, -200.0f));
    // Coin 1 ends the first piece, 1.5 to the driver's left (-z there) and 1 up.
    const glm::vec3 p1 = records[1].position;
    EXPECT_NEAR(p1.x, 30.0f, 1e-4f);
    EXPECT_NEAR(p1.y, 1.0f, 1e-6f);
    EXPECT_NEAR(p1.z, -201.5f, 1e-4f);
    // Everywhere the axis is the road's horizontal side direction.
    for (size_t i = 0; i < records.size(); ++i) {
        // With f the unit tangent, (-f.z, 0, f.x) is level and at right angles to it. Normalising
        // comes first because the record is compared with f's own components.
        const glm::vec3 f = glm::normalize(course->TangentAt(CoinPlacements()[i].x));
        EXPECT_NEAR(records[i].rotation.x, -f.z, 1e-6f);
        EXPECT_EQ(records[i].rotation.y, 0.0f);
        EXPECT_NEAR(records[i].rotation.z, f.x, 1e-6f);
    }
    EXPECT_EQ(rig.coins->collected, 0);
    // With a context current the controller may own a real buffer, so the zero is expected just
    // without one.
    if (!HasCurrentGLContext()) {
        EXPECT_EQ(rig.coins->instanceBuffer, 0u) << "no buffer without a GL context";
    }
}

TEST(CoinController, ReachIsStrictlyUnderOneAndAHalfAlongAndPointEightAcross)
{
    struct Case {
        float distance, offset;
        bool collected;
    };
    // The coin stands at distance 50, offset 0.
    const Case cases[] = {
        {48.6f, 0.0f, true},   {51.4f, 0.0f, true},  {48.5f, 0.0f, false}, {51.5f, 0.0f, false},
        {50.0f, 0.79f, true},  {50.0f, -0.79f, true}, {50.0f, 0.8f, false}, {50.0f, -0.8f, false},
        {10.0f, 0.0f, false},  {49.0f, 0.7f, true},
    };
    for (const Case& c : cases) {
        // A new rig for each row, so the coin is alive again whatever the row before did.
        Rig rig({{50.0f, 1.0f, 0.0f}});
        rig.PutCar(c.distance, c.offset);
        rig.coins->CheckPickUp();
        EXPECT_EQ(rig.coins->collected, c.collected ? 1 : 0) << c.distance << ", " << c.offset;
        EXPECT_EQ(rig.coins->instances[0].alive, c.collected ? 0 : 1);
    }
    // The coin's height plays no part.
    Rig high({{50.0f, 40.0f, 0.0f}});
    high.PutCar(50.0f, 0.0f);
    high.coins->CheckPickUp();
    EXPECT_EQ(high.coins->collected, 1);
    // The outermost coin of the first run is within reach at the road's edge.
    Rig course(CoinPlacements());
    // Coin 4 lies at offset 2.7, so the gap across is 0.2, well under 0.8.
    course.PutCar(90.0f, 2.5f);
    course.coins->CheckPickUp();
    EXPECT_EQ(course.coins->instances[4].alive, 0);
}

TEST(CoinController, AtMostOneCoinPerCallTheEarlierFirstAndOnlyOnce)
{
    // From (50.2, 0.1) the first coin is 0.2 away along the path and the second 0.3, both within
    // reach, while the third is 9.8 ahead. Being within reach of two at once is what shows the
    // limit of one per call.
    Rig rig({{50.0f, 1.0f, 0.0f}, {50.5f, 1.0f, 0.2f}, {60.0f, 1.0f, 0.0f}});
    rig.PutCar(50.2f, 0.1f);
    rig.coins->CheckPickUp();
    EXPECT_EQ(rig.coins->collected, 1);
    EXPECT_EQ(rig.coins->instances[0].alive, 0);
    EXPECT_EQ(rig.coins->instances[1].alive, 1);
    // The car has not moved; the collected first coin is passed over and the second one is taken.
    rig.coins->CheckPickUp();
    EXPECT_EQ(rig.coins->instances[1].alive, 0);
    rig.coins->CheckPickUp(); // both gone: nothing left in reach
    EXPECT_EQ(rig.coins->collected, 2);
    EXPECT_EQ(rig.coins->instances[2].alive, 1);
}

TEST(CoinController, ResetBringsBackEveryCoinWithItsRecordUntouched)
{
    Rig rig(CoinPlacements(), BuildCoursePath());
    // A copy and not a reference, or the comparisons below would set the records against
    // themselves.
    const std::vector<ParticleInstance> fresh = rig.coins->instances;
    // Going in table order, the earlier coins are already gone when the car stands at the next
    // one, so one call per place takes that place's coin and the total comes to 61.
    for (const glm::vec3& place : CoinPlacements()) {
        rig.PutCar(place.x, place.z);
        rig.coins->CheckPickUp();
    }
    EXPECT_EQ(rig.coins->collected, 61);
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(rig.coins->instances[i].alive, 0);
        // Collecting a coin clears its alive flag and leaves its place, turn and size alone, so a
        // reset has just the flag to restore.
        EXPECT_EQ(rig.coins->instances[i].position, fresh[i].position);
        EXPECT_EQ(rig.coins->instances[i].rotation, fresh[i].rotation);
        EXPECT_EQ(rig.coins->instances[i].scale, fresh[i].scale);
    }
    rig.coins->Reset();
    EXPECT_EQ(rig.coins->collected, 0);
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(rig.coins->instances[i].alive, 1);
    // The first coin again: after a reset it can be picked up once more, and the count starts from
    // zero.
    rig.PutCar(50.0f, 0.0f);
    rig.coins->CheckPickUp();
    EXPECT_EQ(rig.coins->collected, 1);
}
