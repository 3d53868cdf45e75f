// The particle system with a GL context: the storage buffer's bytes after an
// update, the drop mesh, and what the particle program draws from the records.
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "scenery/ParticleSystem.h"
#include "scenery/PyramidMesh.h"

#include "ParticleTestProgram.h"
#include "support/GLContext.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstring>

namespace {

using namespace particletest;
using testsupport::GLTest;

class FixedSpawn : public ParticleSpawnShape {
public:
    glm::vec3 GetPoint() override { return glm::vec3(1.0f, 2.0f, 0.0f); }
};

ParticleSystemSettings GpuSettings(int capacity)
{
    ParticleSystemSettings s;
    s.simulationSpace = 1;
    s.capacity = capacity;
    s.emissionRate = 4.0f;
    s.position = glm::vec3(10.0f, 20.0f, 30.0f);
    s.rotationAxis = glm::vec3(0.0f, 1.0f, 0.0f);
    s.rotationAngle = glm::half_pi<float>();
    s.sizeGenerator = {0, 0.25f, 0.0f, 0.0f};
    s.speedGenerator = {0, 4.0f, 0.0f, 0.0f};
    s.spawnShape = std::make_shared<FixedSpawn>();
    s.lifetime = 10.0f;
    return s;
}

template <typename T> T Read(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

class ParticleGpu : public GLTest {};

} // namespace

TEST_F(ParticleGpu, StorageBufferHoldsTheSixtyFourByteRecordsAfterEachUpdate)
{
    ParticleSystem system(GpuSettings(4), nullptr);
    system.enabled = true;
    ASSERT_NE(system.instanceBuffer, 0u);
    GLint size = 0;
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, system.instanceBuffer);
    glGetBufferParameteriv(GL_SHADER_STORAGE_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 4 * 64);
    EXPECT_EQ(ReadBuffer(system.instanceBuffer, 256), std::vector<uint8_t>(256, 0));

    system.Update(250.0f);
    system.Update(250.0f);
    const std::vector<uint8_t> bytes = ReadBuffer(system.instanceBuffer, 256);
    ASSERT_EQ(std::memcmp(bytes.data(), system.instances.data(), 256), 0);

    // Slot 1 spawned first: the emitter turns the local point (1, 2, 0) a quarter
    // turn about y to (0, 2, -1), then moves it to the emitter; its velocity is
    // the turned +z, (4, 0, 0), for half a second.
    const size_t slot1 = 64;
    EXPECT_EQ(Read<int32_t>(bytes, slot1 + 0), 1);
    EXPECT_EQ(Read<int32_t>(bytes, slot1 + 4), 0);
    EXPECT_NEAR(Read<float>(bytes, slot1 + 16), 10.0f + 2.0f, 1e-5f);
    EXPECT_NEAR(Read<float>(bytes, slot1 + 20), 22.0f, 1e-5f);
    EXPECT_NEAR(Read<float>(bytes, slot1 + 24), 29.0f, 1e-5f);
    EXPECT_EQ(Read<float>(bytes, slot1 + 32), 0.0f);
    EXPECT_EQ(Read<float>(bytes, slot1 + 36), 1.0f);
    EXPECT_EQ(Read<float>(bytes, slot1 + 44), -glm::half_pi<float>());
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Read<float>(bytes, slot1 + 48 + 4 * k), 0.25f);
    EXPECT_EQ(Read<int32_t>(bytes, 2 * 64), 1);
    EXPECT_EQ(Read<int32_t>(bytes, 0), 0);
    EXPECT_EQ(Read<int32_t>(bytes, 3 * 64), 0);
}

TEST_F(ParticleGpu, PyramidMeshIsFiveVerticesSixTrianglesInSeparateLayout)
{
    std::shared_ptr<Mesh> mesh = CreatePyramidMesh(0.8f, 4.0f);
    EXPECT_EQ(mesh->layout, MeshLayout::Separate);
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}));
    ASSERT_EQ(mesh->vertexCount, 5);
    const float* f = reinterpret_cast<const float*>(mesh->vertexData.data());
    const std::vector<float> positions(f, f + 15);
    const std::vector<float> coords(f + 15, f + 25);
    EXPECT_EQ(positions, (std::vector<float>{-0.8f, 0.8f, 0, 0.8f, 0.8f, 0, 0.8f, -0.8f, 0, -0.8f, -0.8f, 0, 0, 0, 4}));
    EXPECT_EQ(coords, (std::vector<float>{0, 0, 0.25f, 0, 0.5f, 1, 0.75f, 1, 0.5f, 1}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(glm::vec3(f[25 + 3 * i], f[26 + 3 * i], f[27 + 3 * i]), glm::vec3(0.0f, 0.0f, 1.0f));
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 5 * 32);
}

TEST_F(ParticleGpu, ProgramScalesTurnsAndMovesLiveInstancesAndHidesDeadOnes)
{
    std::unique_ptr<ShaderProgram> program = LoadParticleProgram();
    // A 2 x 2 square lying off to +x of the mesh origin, so a turn shows its sense.
    const glm::vec3 n(0.0f, 0.0f, 1.0f);
    const std::vector<MeshVertex> square = {
        {{1, -0.5f, 0}, {0, 0}, n}, {{2, -0.5f, 0}, {1, 0}, n}, {{2, 0.5f, 0}, {1, 1}, n}, {{1, 0.5f, 0}, {0, 1}, n}};
    auto mesh = std::make_shared<Mesh>(square, std::vector<uint32_t>{0, 1, 2, 0, 2, 3}, MeshLayout::Interleaved);
    mesh->Upload();

    ParticleSystemSettings settings = GpuSettings(2);
    settings.emissionRate = 0.0f;
    settings.mesh = mesh;
    settings.texture = WhiteTexture();
    ParticleSystem system(settings, program.get());
    system.enabled = true;
    // Live: scale 2, a quarter turn counter-clockwise about +z, moved to (4, 0, 0):
    // the square ends at x 3..5, y 2..4. Dead: would cover x -4..-2 around y 0.
    system.instances[0] = ParticleInstance{};
    system.instances[0].alive = 1;
    system.instances[0].scale = glm::vec3(2.0f);
    system.instances[0].rotation = glm::vec4(0.0f, 0.0f, 3.0f, glm::half_pi<float>()); // any axis length
    system.instances[0].position = glm::vec3(4.0f, 0.0f, 0.0f);
    system.instances[1] = system.instances[0];
    system.instances[1].alive = 0;
    system.instances[1].rotation = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    system.instances[1].position = glm::vec3(-6.0f, 0.0f, 0.0f);
    system.particles[0].lifetime = 100.0f;
    system.aliveCount = 1;
    system.Update(0.0f);

    testsupport::OffscreenTarget target(64, 64);
    ClearForFlatDraw(0.0f, 0.0f, 0.0f);
    Camera camera;
    camera.perspective = glm::ortho(-8.0f, 8.0f, -8.0f, 8.0f, -10.0f, 10.0f);
    MatrixStack stack;
    stack.Translate(glm::vec3(0.0f)); // a view that is not a fresh identity
    const glm::mat4 before = stack.Top();
    system.Render(stack, camera);
    EXPECT_EQ(stack.Top(), before);
    EXPECT_TRUE(stack.saved.empty());

    // A world unit is 4 pixels; the world origin is pixel (32, 32).
    const std::vector<uint8_t> pixels = target.ReadPixels();
    auto lit = [&](float x, float y) {
        return At(pixels, 64, static_cast<int>((x + 8.0f) * 4.0f), static_cast<int>((y + 8.0f) * 4.0f)).r > 200;
    };
    EXPECT_TRUE(lit(4.0f, 3.0f));   // the turned, scaled, moved square
    EXPECT_FALSE(lit(4.0f, -3.0f)); // where a clockwise turn would have put it
    EXPECT_FALSE(lit(7.0f, 0.0f));  // where no turn would have left it
    EXPECT_FALSE(lit(-3.0f, 0.0f)); // the dead instance
}
