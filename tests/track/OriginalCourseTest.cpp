// The first course, read from its file, is the course the game always had:
// its road, coins, rings and lamps to the bit, as the code that laid it piece
// by piece left them. The reference pictures hang on this.
#include "scenery/CoursePlacement.h"
#include "track/BuiltInCourses.h"
#include "track/CourseBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The centre point and the (unnormalised) tangent at a distance, as the
// builder in code gave them.
struct Sample {
    // The samples lie 32.5 apart from 0 to 1300. The last is beyond the total length of about
    // 1280.89, so it also pins how the road is carried on past its end.
    float distance;
    // The tangent keeps the size the piece's formula gives it: on the opening line it is (60, 0,
    // 0), the whole way from x = -30 to x = 30.
    glm::vec3 point, tangent;
};

// Hexadecimal literals name a float exactly, with no decimal rounding: -0x1.ep+4f is -1.875 * 16 =
// -30 and -0x1.9p+7f is -1.5625 * 128 = -200, the x and z of the start.
const Sample kSamples[] = {
    {0.0f, {-0x1.ep+4f, 0x0p+0f, -0x1.9p+7f}, {0x1.ep+5f, 0x0p+0f, 0x0p+0f}},
    {32.5f, {0x1.400008p+1f, 0x0p+0f, -0x1.9p+7f}, {0x1.ep+5f, 0x0p+0f, 0x0p+0f}},
    {65.0f, {0x1.130bc2p+5f, 0x0p+0f, -0x1.8f9014p+7f}, {0x1.d42c1ap+5f, 0x0p+0f, 0x1.7a7ccp+2f}},
    {97.5f, {0x1.e18854p+5f, 0x0p+0f, -0x1.7768bep+7f}, {0x1.874adp+5f, 0x0p+0f, 0x1.62d4c8p+5f}},
    {130.0f, {0x1.45205p+6f, 0x0p+0f, -0x1.3b0606p+7f}, {0x1.26415ap+5f, 0x0p+0f, 0x1.154cb6p+6f}},
    {162.5f, {0x1.9a11c8p+6f, 0x0p+0f, -0x1.068b88p+7f}, {0x1.94dac4p+5f, 0x0p+0f, 0x1.353adcp+5f}},
    {195.0f, {0x1.04f90ap+7f, 0x0p+0f, -0x1.dfbc6cp+6f}, {0x1.f1cf9cp+6f, 0x0p+0f, 0x1.16747ap+4f}},
    {227.5f, {0x1.3fdd8ap+7f, 0x0p+0f, -0x1.ac9328p+6f}, {0x1.86a8c2p+6f, 0x0p+0f, 0x1.3c4d6ap+6f}},
    {260.0f, {0x1.65239ap+7f, 0x0p+0f, -0x1.4402eep+6f}, {0x1.575302p+5f, 0x0p+0f, 0x1.d86f2p+6f}},
    {292.5f, {0x1.6a1f58p+7f, 0x0p+0f, -0x1.87f6ecp+5f}, {-0x1.81ed1ap+4f, 0x0p+0f, 0x1.ed4ef2p+6f}},
    {325.0f, {0x1.4db0cp+7f, 0x0p+0f, -0x1.429c94p+4f}, {-0x1.54d7e8p+5f, 0x0p+0f, 0x1.bc5388p+5f}},
    {357.5f, {0x1.2620d4p+7f, 0x0p+0f, 0x1.67e874p+2f}, {-0x1.54d7e8p+5f, 0x0p+0f, 0x1.bc5388p+5f}},
    {390.0f, {0x1.fd21d4p+6f, 0x0p+0f, 0x1.f690dp+4f}, {-0x1.54d7e8p+5f, 0x0p+0f, 0x1.bc5388p+5f}},
    {422.5f, {0x1.9deaa6p+6f, 0x0p+0f, 0x1.2df27p+5f}, {-0x1.2aea24p+5f, 0x0p+0f, -0x1.c4a42ep+4f}},
    {455.0f, {0x1.4cc144p+6f, 0x0p+0f, 0x1.d1715p+2f}, {-0x1.c4f84p+3f, 0x0p+0f, -0x1.a73526p+4f}},
    {487.5f, {0x1.ef013p+5f, 0x0p+0f, -0x1.cb56fap+3f}, {-0x1.4eb0dcp+5f, -0x0p+0f, 0x1.09e54p+1f}},
    {520.0f, {0x1.87a53cp+5f, 0x0p+0f, 0x1.84dfaep+3f}, {0x1.09c11ep+4f, 0x0p+0f, 0x1.32d89cp+7f}},
    {552.5f, {0x1.8eef96p+5f, 0x0p+0f, 0x1.89a0fap+5f}, {-0x1.32cef4p+3f, 0x0p+0f, 0x1.0822b4p+7f}},
    {585.0f, {0x1.5fd3d6p+5f, 0x0p+0f, 0x1.42d8f8p+6f}, {-0x1.1e480cp+5f, 0x0p+0f, 0x1.bad998p+6f}},
    {617.5f, {0x1.f4a3fap+4f, 0x0p+0f, 0x1.aab564p+6f}, {-0x1.efdc5ap+5f, 0x0p+0f, 0x1.656dcap+6f}},
    {650.0f, {0x1.3f61fcp+3f, 0x0p+0f, 0x1.fc746cp+6f}, {-0x1.2bcaf6p+6f, 0x0p+0f, 0x1.2b74a6p+5f}},
    {682.5f, {-0x1.594d88p+4f, 0x0p+0f, 0x1.01d378p+7f}, {-0x1.3addeap+6f, 0x0p+0f, -0x1.cabf06p+4f}},
    {715.0f, {-0x1.64bd9ep+5f, 0x0p+0f, 0x1.acf1aep+6f}, {-0x1.0a8824p+5f, 0x0p+0f, -0x1.3376ep+6f}},
    {747.5f, {-0x1.a88594p+5f, 0x0p+0f, 0x1.2f8998p+6f}, {-0x1.88c4e8p+3f, 0x0p+0f, -0x1.83c2b6p+5f}},
    {780.0f, {-0x1.f12de4p+5f, 0x0p+0f, 0x1.4cec94p+5f}, {-0x1.c893acp+4f, 0x0p+0f, -0x1.58feap+6f}},
    {812.5f, {-0x1.3aced2p+6f, 0x0p+0f, 0x1.6c03bcp+3f}, {-0x1.5d681p+5f, 0x0p+0f, -0x1.6d47bep+5f}},
    {845.0f, {-0x1.9a89ap+6f, 0x0p+0f, -0x1.e70bp-2f}, {-0x1.eb645cp+5f, 0x0p+0f, -0x1.a73d72p+3f}},
    {877.5f, {-0x1.00c9e6p+7f, 0x0p+0f, -0x1.2cd25p+4f}, {-0x1.051abp+5f, 0x0p+0f, -0x1.ad84d6p+5f}},
    {910.0f, {-0x1.0a2f82p+7f, 0x0p+0f, -0x1.914724p+5f}, {0x1.7249p+1f, 0x0p+0f, -0x1.3ca288p+4f}},
    {942.5f, {-0x1.056956p+7f, 0x0p+0f, -0x1.47857ep+6f}, {-0x1.d4baep+2f, 0x0p+0f, -0x1.c61a8p+5f}},
    {975.0f, {-0x1.1d7fbcp+7f, 0x0p+0f, -0x1.bcca74p+6f}, {-0x1.2a7558p+5f, 0x0p+0f, -0x1.9f0a3p+5f}},
    {1007.5f, {-0x1.4cae2p+7f, 0x0p+0f, -0x1.196f74p+7f}, {-0x1.26772ap+6f, 0x0p+0f, -0x1.ca2b56p+6f}},
    {1040.0f, {-0x1.65b03cp+7f, 0x0p+0f, -0x1.54a73cp+7f}, {-0x1.58ef9p+4f, 0x0p+0f, -0x1.bb4d1cp+6f}},
    {1072.5f, {-0x1.6356dp+7f, 0x0p+0f, -0x1.8deaf6p+7f}, {0x1.e7fd9p+4f, 0x0p+0f, -0x1.ac6eep+6f}},
    {1105.0f, {-0x1.45a1d6p+7f, 0x0p+0f, -0x1.c53a9ep+7f}, {0x1.4a3aa8p+6f, 0x0p+0f, -0x1.9d90ap+6f}},
    {1137.5f, {-0x1.1ac7ecp+7f, 0x0p+0f, -0x1.f703bep+7f}, {0x1.3a138p+4f, 0x0p+0f, -0x1.6afb8p+4f}},
    {1170.0f, {-0x1.c1fa58p+6f, 0x0p+0f, -0x1.069abap+8f}, {0x1.ef13e4p+5f, 0x0p+0f, 0x1.5bcb66p+3f}},
    {1202.5f, {-0x1.647048p+6f, 0x0p+0f, -0x1.e475d4p+7f}, {0x1.e3647ep+4f, 0x0p+0f, 0x1.547724p+6f}},
    {1235.0f, {-0x1.1eb008p+6f, 0x0p+0f, -0x1.acf128p+7f}, {0x1.b4724cp+5f, 0x0p+0f, 0x1.8e9a88p+5f}},
    {1267.5f, {-0x1.61bf9cp+5f, 0x0p+0f, -0x1.92767cp+7f}, {0x1.3b993p+6f, 0x0p+0f, 0x1.d11b4p+3f}},
    {1300.0f, {-0x1.aff99p+2f, 0x0p+0f, -0x1.9505cap+7f}, {0x1.9cf934p+6f, 0x0p+0f, -0x1.4c1ap+4f}},
};

// FNV-1a 64 over the bits of every float it is given, so that a sign or a
// last bit that moved shows.
class Fingerprint {
public:
    // Feeds the four bytes of the value, lowest first, into the running hash. Taking them out by
    // shifts keeps that order whatever the machine's own byte order.
    void Add(float value)
    {
        std::uint32_t bits;
        // Copies the bit pattern instead of converting the number, so 0.0 and -0.0, which compare
        // equal, hash differently.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            // The XOR has to come before the multiplication; swapped, the two steps would give
            // other hashes. The product wraps modulo 2^64, which is well defined for unsigned
            // integers.
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    void Add(const glm::vec3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    // The order of the list and of the four fields is part of the result, so reordering either
    // changes the hash although no object has moved. An empty list leaves the hash as it was.
    void Add(const std::vector<ObjectTransform>& transforms)
    {
        for (const ObjectTransform& t : transforms) {
            Add(t.position);
            Add(t.rotationAxis);
            Add(t.rotationAngle);
            Add(t.scale);
        }
    }

    // Carried on from call to call and never reset, so each group of values that is checked
    // separately needs a Fingerprint of its own.
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

} // namespace

// The samples name the distance at which the road departs; the hash covers far more points but can
// only say that something differs.
TEST(OriginalCourse, TheRoadIsTheOneLaidInCodeToTheBit)
{
    const std::shared_ptr<Path> path = BuildPath(OriginalCourse());
    ASSERT_EQ(path->segments.size(), 19u);
    EXPECT_EQ(path->TotalLength(), 0x1.4038a6p+10f);
    for (const Sample& sample : kSamples) {
        // Vector equality takes 0.0 and -0.0 as the same, so a flipped sign on a zero shows only
        // in the hash further down.
        EXPECT_EQ(path->PointAt(sample.distance, glm::vec2(0.0f)), sample.point) << sample.distance;
        EXPECT_EQ(path->TangentAt(sample.distance), sample.tangent) << sample.distance;
    }
    // Every quarter unit from before the start to past the finish, on the
    // centre, at both edges, above the road, and every piece's length.
    Fingerprint road;
    // 0.25 is a power of two, so adding it up brings no rounding error at these sizes. The bound
    // follows the total length: from -2 to 1282.75 there are 5140 steps, and a longer or shorter
    // road can change that number and with it the hash.
    for (float d = -2.0f; d < path->TotalLength() + 2.0f; d += 0.25f) {
        road.Add(path->PointAt(d, glm::vec2(0.0f)));
        road.Add(path->PointAt(d, glm::vec2(-4.0f, 0.0f)));
        // The raised sample brings the vertical offset into the hash too.
        road.Add(path->PointAt(d, glm::vec2(4.0f, 0.8f)));
        road.Add(path->TangentAt(d));
    }
    for (const auto& piece : path->segments)
        road.Add(piece->length);
    for (const float sum : path->cumulativeLengths)
        road.Add(sum);
    // The constant belongs to this exact sequence: another step, offset or order of the Add calls
    // gives another value even when the road is the same.
    EXPECT_EQ(road.hash, 0x8dac6a457cd30726ull);
}

TEST(OriginalCourse, RingsLampsAndCoinsStandWhereTheyAlwaysStood)
{
    const Course& course = OriginalCourse();
    const std::shared_ptr<Path> path = BuildPath(course);

    Fingerprint rings;
    // The transforms are worked out from the path as well as the ring distances, so a changed road
    // can alter this hash too. Rings, lights and coins have separate hashes, which tells the
    // groups apart when one fails.
    rings.Add(FloatyTransforms(*path, course.rings));
    EXPECT_EQ(rings.hash, 0xdada3a3e3b4fa266ull);

    Fingerprint lights;
    const StreetLightLayout layout = PlaceStreetLights(*path, course.streetLights);
    lights.Add(layout.transforms);
    for (const glm::vec3& lamp : layout.lampPositions)
        lights.Add(lamp);
    EXPECT_EQ(lights.hash, 0x079c14a1fbcd9c8cull);

    Fingerprint coins;
    // Coins are hashed as the course stores them, as distance, height and offset, so the path has
    // no part in this hash.
    for (const glm::vec3& coin : course.coins)
        coins.Add(coin);
    EXPECT_EQ(coins.hash, 0xc43cac05ffc561c7ull);
}

// Rebuilds the coin list from nine compact runs, 61 coins in total. It keeps in readable form the
// values that the coin hash only guards.
TEST(OriginalCourse, TheCoinTableAsItWasWritten)
{
    // Runs of (first distance, step, offsets); a single offset holds for the whole run.
    struct Run {
        float from, step;
        int count;
        // Must hold either one entry or exactly count of them, since the loop below indexes it by
        // the coin's number in the run.
        std::vector<float> offsets;
    };
    // The first run gives (50, 1, 0), (60, 1, 1.5) and so on to (90, 1, 2.7); the second keeps the
    // offset -2 from 150 to 190.
    const Run runs[] = {
        {50, 10, 5, {0.0f, 1.5f, 2.0f, 2.5f, 2.7f}},
        {150, 10, 5, {-2.0f}},
        {230, 20, 9, {-2.0f, -1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f}},
        {440, 5, 5, {1.0f}},
        {560, 5, 9, {-2.0f, -1.8f, -1.6f, -1.4f, -1.2f, -1.0f, -0.8f, -0.6f, -0.4f}},
        {720, 5, 11, {1.5f, 1.2f, 0.9f, 0.6f, 0.3f, 0.0f, -0.3f, -0.6f, -0.9f, -1.2f, -1.5f}},
        {950, 10, 6, {2.5f}},
        {1120, 10, 6, {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f}},
        {1230, 5, 5, {0.5f}},
    };
    std::vector<glm::vec3> table;
    for (const Run& run : runs)
        for (int i = 0; i < run.count; ++i)
            table.emplace_back(run.from + run.step * static_cast<float>(i), 1.0f,
                               run.offsets[run.offsets.size() == 1 ? 0 : static_cast<size_t>(i)]);
    // Needs the same number of coins in the same order with exactly equal floats, so the order of
    // the runs above matters.
    EXPECT_EQ(OriginalCourse().coins, table);
}

TEST(OriginalCourse, DuskLoopOnTheMeadowByDayWithItsArch)
{
    const Course& course = OriginalCourse();
    EXPECT_EQ(course.id, "original");
    EXPECT_EQ(course.name, "Dusk Loop");
    EXPECT_EQ(course.start, glm::vec3(-30.0f, 0.0f, -200.0f));
    EXPECT_EQ(course.ground, Ground::Meadow);
    EXPECT_FALSE(course.startsAtNight);
    EXPECT_TRUE(course.finishArch);
    EXPECT_EQ(course.rings, (std::vector<float>{150, 300, 450, 600, 750, 900, 1050, 1200}));
    // Pair by pair, the right-hand light 50 on, then the left-hand one.
    ASSERT_EQ(course.streetLights.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        // Integer division pairs the indices: i = 0 and 1 both give left = 50, so the list opens
        // with the right light at 100 and then the left one at 50. The last pair is 1150 and 1100,
        // so the list is not sorted by distance.
        const float left = 50.0f + 150.0f * static_cast<float>(i / 2);
        EXPECT_EQ(course.streetLights[i].distance, i % 2 == 0 ? left + 50.0f : left) << i;
        EXPECT_EQ(course.streetLights[i].side, i % 2 == 0 ? StreetLightSide::Right : StreetLightSide::Left) << i;
    }
}
