// The particle simulation without a window: the generators and the spawn
// rectangle against scripted random draws, the spawn arithmetic per frame time,
// the slot search with its wrap-around, ageing, and where drops start and fly.
#include "scenery/ConstantFloatGenerator.h"
#include "scenery/ParticleSystem.h"
#include "scenery/RandomFloatGenerator.h"
#include "scenery/RectangleShape.h"

#include "scenery/VectorExpect.h"
#include "support/Fakes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using vectortest::ExpectVec3;
using testsupport::ScriptedRandom;

// Always the same spawn point, so positions can be predicted exactly.
class FixedPoint : public ParticleSpawnShape {
public:
    explicit FixedPoint(glm::vec3 p) : point(p) {}
    glm::vec3 GetPoint() override { return point; }
    glm::vec3 point;
};

FloatGeneratorSettings Constant(float value) { return {0, value, 0.0f, 0.0f}; }
FloatGeneratorSettings Random(float min, float max) { return {1, 0.0f, min, max}; }

// A world-space system that emits along +z, with constant size and speed.
ParticleSystemSettings Settings(int capacity, float rate, float lifetime)
{
    ParticleSystemSettings s;
    s.simulationSpace = 1;
    s.capacity = capacity;
    s.emissionRate = rate;
    s.position = glm::vec3(0.0f);
    s.rotationAxis = glm::vec3(0.0f, 0.0f, 1.0f);
    s.rotationAngle = 0.0f;
    s.sizeGenerator = Constant(0.5f);
    s.speedGenerator = Constant(2.0f);
    s.spawnShape = std::make_shared<FixedPoint>(glm::vec3(0.0f));
    s.lifetime = lifetime;
    return s;
}

// A slanted shower like the scene's (without mesh and texture), for the
// simulation's own checks; the rain the game makes is checked in the scene
// (tests/app/SceneSetupTest.cpp).
ParticleSystemSettings RainSettings()
{
    ParticleSystemSettings s;
    s.simulationSpace = 1;
    s.capacity = 1000;
    s.emissionRate = 200.0f;
    s.position = glm::vec3(0.0f, 16.0f, 0.0f);
    s.rotationAxis = glm::vec3(1.0f, 0.3f, 0.0f) / std::sqrt(1.09f);
    s.rotationAngle = 1.5707964f;
    s.sizeGenerator = Random(0.05f, 0.08f);
    s.speedGenerator = Random(30.0f, 35.0f);
    s.spawnShape = std::make_shared<RectangleShape>(10.0f, 10.0f);
    s.lifetime = 2.0f;
    return s;
}

std::unique_ptr<ParticleSystem> Enabled(const ParticleSystemSettings& settings)
{
    auto system = std::make_unique<ParticleSystem>(settings, nullptr);
    system->enabled = true;
    return system;
}

std::vector<int> AliveSlots(const ParticleSystem& system)
{
    std::vector<int> slots;
    for (size_t i = 0; i < system.instances.size(); ++i) {
        if (system.instances[i].alive == 1)
            slots.push_back(static_cast<int>(i));
    }
    return slots;
}

} // namespace

TEST(ParticleSources, GeneratorsAndRectangleReachBothBoundsFromTheDraws)
{
    {
        ScriptedRandom random({0, 32767});
        RandomFloatGenerator speed(30.0f, 35.0f);
        EXPECT_FLOAT_EQ(speed.Generate(), 30.0f);
        EXPECT_FLOAT_EQ(speed.Generate(), 35.0f);
    }
    {
        ScriptedRandom random;
        ConstantFloatGenerator constant(4.5f);
        EXPECT_EQ(constant.Generate(), 4.5f);
        EXPECT_EQ(random.taken, 0);
    }
    struct Case { int first, second; glm::vec3 expected; };
    // The first draw is y, the second x.
    const Case cases[] = {
        {0, 32767, {10.0f, -10.0f, 0.0f}},
        {32767, 0, {-10.0f, 10.0f, 0.0f}},
        {0, 0, {-10.0f, -10.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random({c.first, c.second});
        RectangleShape rectangle(10.0f, 10.0f);
        const glm::vec3 p = rectangle.GetPoint();
        ExpectVec3(p, c.expected);
        EXPECT_EQ(random.taken, 2);
    }
    // A narrow rectangle keeps each axis to its own half-size.
    ScriptedRandom random({32767, 32767});
    ExpectVec3(RectangleShape(3.0f, 1.0f).GetPoint(), {3.0f, 1.0f, 0.0f});
}

TEST(ParticleSystem, SpawnsTruncatedBatchesAndDropsTheRemainder)
{
    // 16 ms at 200 per second is 3.2 drops: 3 each frame, the 0.2 lost.
    auto rain = Enabled(Settings(1000, 200.0f, 10.0f));
    for (int frame = 1; frame <= 5; ++frame) {
        rain->Update(16.0f);
        EXPECT_EQ(rain->aliveCount, 3 * frame);
        EXPECT_EQ(rain->spawnTimer, 0.0f);
    }

    // 4 ms frames: nothing in the first (0.8 drops), the time carries over.
    auto slow = Enabled(Settings(1000, 200.0f, 10.0f));
    slow->Update(4.0f);
    EXPECT_EQ(slow->aliveCount, 0);
    EXPECT_FLOAT_EQ(slow->spawnTimer, 0.004f);
    slow->Update(4.0f);
    EXPECT_EQ(slow->aliveCount, 1);
    EXPECT_EQ(slow->spawnTimer, 0.0f);
}

TEST(ParticleSystem, SearchStartsAfterTheLastUsedSlotAndWraps)
{
    // One spawn per 250 ms frame, each living 1 s.
    auto system = Enabled(Settings(3, 4.0f, 1.0f));
    system->Update(250.0f);
    EXPECT_EQ(AliveSlots(*system), (std::vector<int>{1}));
    system->Update(250.0f);
    EXPECT_EQ(AliveSlots(*system), (std::vector<int>{1, 2}));
    system->Update(250.0f);
    EXPECT_EQ(AliveSlots(*system), (std::vector<int>{0, 1, 2})); // slot 0 only after the wrap
    EXPECT_EQ(system->lastUsed, 0);

    // Full: nothing spawns and the spawn time piles up.
    system->Update(250.0f);
    EXPECT_EQ(system->aliveCount, 3);
    EXPECT_FLOAT_EQ(system->spawnTimer, 0.25f);
}

TEST(ParticleSystem, PoolOfOneNeverSpawns)
{
    auto system = Enabled(Settings(1, 100.0f, 1.0f));
    for (int i = 0; i < 10; ++i)
        system->Update(100.0f);
    EXPECT_EQ(system->aliveCount, 0);
    EXPECT_EQ(system->instances[0].alive, 0);
}

TEST(ParticleSystem, AParticleLivesThroughItsLifetimeAndDiesJustAfter)
{
    // Quarter-second frames are exact in binary, so age reaches 0.5 exactly.
    auto system = Enabled(Settings(8, 4.0f, 0.5f));
    system->Update(250.0f); // slot 1 spawned and aged to 0.25
    system->Update(250.0f); // age 0.5 == lifetime: still alive
    EXPECT_EQ(system->particles[1].age, 0.5f);
    EXPECT_EQ(system->instances[1].alive, 1);
    system->Update(250.0f); // 0.75 > 0.5
    EXPECT_EQ(system->instances[1].alive, 0);
    EXPECT_EQ(system->aliveCount, 2); // the two spawned since
}

TEST(ParticleSystem, FreedSlotsFillAtOnceWithTheTimeGatheredMeanwhile)
{
    auto system = Enabled(Settings(4, 4.0f, 0.6f));
    system->Update(250.0f);
    system->Update(250.0f);
    system->Update(250.0f); // slots 1, 2, 3; slot 1 is 0.75 > 0.6 old: freed
    EXPECT_EQ(AliveSlots(*system), (std::vector<int>{2, 3}));
    system->Update(250.0f); // one spawn (slot 0); slot 2 dies
    EXPECT_EQ(AliveSlots(*system), (std::vector<int>{0, 3}));
    system->Update(1000.0f); // four would be due; only two free; all age past the lifetime
    EXPECT_EQ(system->aliveCount, 0);
    EXPECT_EQ(system->spawnTimer, 0.0f);
}

TEST(ParticleSystem, RainStartsOnTheRectangleAroundTheEmitterAndFallsAlongItsAxis)
{
    auto rain = Enabled(RainSettings());
    // Speed, then the point's y and x, then the size, for each of three drops.
    ScriptedRandom random({0, 16384, 16384, 0, 32767, 0, 32767, 32767, 16384, 32767, 0, 16384});
    rain->Update(16.0f);
    ASSERT_EQ(rain->aliveCount, 3);
    EXPECT_EQ(random.taken, 12);

    const glm::vec3 fall = glm::normalize(glm::vec3(0.2873479f, -0.9578263f, 0.0f));
    for (int slot = 1; slot <= 3; ++slot) {
        const glm::vec3 v = rain->particles[slot].velocity;
        ExpectVec3(glm::normalize(v), fall);
        const ParticleInstance& drop = rain->instances[slot];
        EXPECT_FLOAT_EQ(drop.rotation.w, -1.5707964f);
        ExpectVec3(glm::vec3(drop.rotation), rain->rotationAxis);
    }
    EXPECT_NEAR(glm::length(rain->particles[1].velocity), 30.0f, 1e-4f);
    EXPECT_NEAR(glm::length(rain->particles[2].velocity), 35.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rain->instances[1].scale.x, 0.05f);
    EXPECT_FLOAT_EQ(rain->instances[2].scale.x, 0.08f);
    EXPECT_EQ(rain->instances[2].scale, glm::vec3(rain->instances[2].scale.x));

    // Every start point lies in the 20 x 20 square about the emitter, in the
    // plane across the fall; moving it back along its velocity recovers it.
    const glm::mat4 model = rain->modelMatrix;
    const glm::vec3 across = glm::vec3(model * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 along = glm::vec3(model * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    for (int slot = 1; slot <= 3; ++slot) {
        const glm::vec3 start = rain->instances[slot].position - 0.016f * rain->particles[slot].velocity;
        const glm::vec3 local = start - glm::vec3(0.0f, 16.0f, 0.0f);
        EXPECT_NEAR(glm::dot(local, fall), 0.0f, 1e-3f);
        EXPECT_LE(std::fabs(glm::dot(local, across)), 10.0f + 1e-3f);
        EXPECT_LE(std::fabs(glm::dot(local, along)), 10.0f + 1e-3f);
    }
    // The second drop drew y = -10 and then x = +10.
    const glm::vec3 second = rain->instances[2].position - 0.016f * rain->particles[2].velocity;
    ExpectVec3(second, glm::vec3(0.0f, 16.0f, 0.0f) + 10.0f * across - 10.0f * along, 1e-3f);
}

TEST(ParticleSystem, ASpawnAtTheRectanglesCentreStartsAtTheEmitter)
{
    ParticleSystemSettings settings = RainSettings();
    settings.spawnShape = std::make_shared<FixedPoint>(glm::vec3(0.0f));
    settings.speedGenerator = Constant(30.0f);
    auto rain = Enabled(settings);
    rain->position = glm::vec3(-15.0f, 10.0f, -200.0f);
    rain->UpdateModelMatrix();
    rain->Update(16.0f);
    ASSERT_EQ(rain->instances[1].alive, 1);
    const glm::vec3 start = rain->instances[1].position - 0.016f * rain->particles[1].velocity;
    ExpectVec3(start, glm::vec3(-15.0f, 10.0f, -200.0f), 1e-4f);
}

TEST(ParticleSystem, EmitterFrameParticlesKeepLocalCoordinates)
{
    ParticleSystemSettings settings = Settings(4, 4.0f, 5.0f);
    settings.simulationSpace = 0;
    settings.position = glm::vec3(100.0f, 0.0f, 0.0f);
    settings.rotationAxis = glm::vec3(1.0f, 0.0f, 0.0f);
    settings.rotationAngle = 1.0f;
    settings.spawnShape = std::make_shared<FixedPoint>(glm::vec3(1.0f, 2.0f, 0.0f));
    auto system = Enabled(settings);
    system->Update(250.0f);
    const ParticleInstance& p = system->instances[1];
    EXPECT_EQ(p.rotation, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(system->particles[1].velocity, glm::vec3(0.0f, 0.0f, 2.0f));
    ExpectVec3(p.position, {1.0f, 2.0f, 0.5f}); // spawn point plus a quarter second at speed 2
}

TEST(ParticleSystem, NothingHappensWhileDisabledOrWithoutAGenerator)
{
    ParticleSystem off(Settings(10, 100.0f, 1.0f), nullptr);
    off.Update(100.0f);
    EXPECT_EQ(off.aliveCount, 0);
    EXPECT_EQ(off.spawnTimer, 0.0f);

    for (int kind : {2, -1}) {
        ParticleSystemSettings settings = Settings(10, 100.0f, 1.0f);
        settings.sizeGenerator.kind = kind;
        auto noSize = Enabled(settings);
        EXPECT_EQ(noSize->sizeGenerator, nullptr);
        settings = Settings(10, 100.0f, 1.0f);
        settings.speedGenerator.kind = kind;
        auto noSpeed = Enabled(settings);
        for (int i = 0; i < 5; ++i) {
            noSize->Update(100.0f);
            noSpeed->Update(100.0f);
        }
        EXPECT_EQ(noSize->aliveCount, 0);
        EXPECT_EQ(noSpeed->aliveCount, 0);
    }
}

TEST(ParticleSystem, ModelMatrixFollowsThePositionWhileTheRotationStaysFixed)
{
    auto rain = Enabled(RainSettings());
    const glm::mat4 rotation = rain->rotationMatrix;
    rain->position = glm::vec3(5.0f, 6.0f, 7.0f);
    rain->UpdateModelMatrix();
    EXPECT_EQ(rain->rotationMatrix, rotation);
    EXPECT_EQ(glm::vec3(rain->modelMatrix[3]), glm::vec3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(glm::mat3(rain->modelMatrix), glm::mat3(rotation));
}
