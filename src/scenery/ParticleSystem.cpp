/*
 * Simulates a fixed pool of particles on the CPU and mirrors it to a GPU buffer for instanced
 * drawing. Update spawns into free slots, then ages and moves the live ones, then uploads the
 * whole pool; Render draws from that buffer and changes no particle. The two arrays, particles and
 * instances, share one slot index, and aliveCount must equal the number of instances whose alive
 * flag is 1, since it limits how many may spawn.
 */
#include "scenery/ParticleSystem.h"

#include "render/Camera.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/ShaderProgram.h"
#include "scenery/ConstantFloatGenerator.h"
#include "render/CurrentContext.h"
#include "scenery/RandomFloatGenerator.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {

std::unique_ptr<FloatGenerator> MakeGenerator(const FloatGeneratorSettings& settings)
{
    switch (settings.kind) {
    case 0:
        return std::make_unique<ConstantFloatGenerator>(settings.value);
    case 1:
        return std::make_unique<RandomFloatGenerator>(settings.min, settings.max);
    default:
        return nullptr;
    }
}

constexpr GLuint kInstanceBinding = 3;

} // namespace

// A negative capacity becomes 0. Both vectors are sized from the member capacity, which works
// because it is declared before them; members initialise in declaration order.
ParticleSystem::ParticleSystem(const ParticleSystemSettings& settings, ShaderProgram* particleProgram)
    : capacity(std::max(settings.capacity, 0)),
      particles(static_cast<size_t>(capacity)),
      instances(static_cast<size_t>(capacity)),
      emissionRate(settings.emissionRate),
      position(settings.position),
      lifetime(settings.lifetime),
      rotationAxis(settings.rotationAxis),
      rotationAngle(settings.rotationAngle),
      sizeGenerator(MakeGenerator(settings.sizeGenerator)),
      speedGenerator(MakeGenerator(settings.speedGenerator)),
      program(particleProgram),
      mesh(settings.mesh),
      texture(settings.texture),
      simulationSpace(settings.simulationSpace),
      spawnShape(settings.spawnShape)
{
    if (HasCurrentGLContext() && capacity > 0) {
        glGenBuffers(1, &instanceBuffer);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, instanceBuffer);
        glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                     instances.data(), GL_STATIC_DRAW);
    }
    UpdateModelMatrix();
    // Worked out only here: UpdateModelMatrix does not refresh it, so moving the emitter leaves
    // the spawn direction alone.
    rotationMatrix = glm::scale(glm::rotate(glm::mat4(1.0f), rotationAngle, rotationAxis), scale);
}

ParticleSystem::~ParticleSystem()
{
    // With no current context there is nothing to issue the delete to, so the call is skipped.
    if (instanceBuffer != 0 && HasCurrentGLContext())
        glDeleteBuffers(1, &instanceBuffer);
}

void ParticleSystem::UpdateModelMatrix()
{
    // A point is scaled first, then turned, then moved, so the position itself is neither scaled
    // nor turned.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, rotationAngle, rotationAxis);
    modelMatrix = glm::scale(m, scale);
}

// Searches round the ring from the slot after lastUsed. With 4 slots and lastUsed 2 it tries 3, 0
// and 1, then gives up at 2. The pool must not be empty, because the count is a divisor; Update
// only gets here with n above 0, which needs a capacity above 0.
int32_t ParticleSystem::FindFreeSlot()
{
    const int32_t count = static_cast<int32_t>(particles.size());
    const int32_t start = lastUsed;
    int32_t i = (start + 1) % count;
    while (instances[i].alive == 1 && i != start)
        i = (i + 1) % count;
    lastUsed = i;
    // Coming back to where the search began means every other slot is taken;
    // the starting slot itself is not offered, even when it has come free.
    return i == start ? -1 : i;
}

void ParticleSystem::Spawn(int32_t slot)
{
    ParticleInstance& instance = instances[slot];
    ParticleState& state = particles[slot];
    // World-space particles take the emitter's turn and place once, at birth, and then fly free of
    // it. The others stay in the emitter's frame, and Render applies its transform. Both branches
    // draw the speed before the start point, and the size follows, so reordering them changes
    // which random values a particle gets.
    if (simulationSpace == 1) {
        instance.rotation = glm::vec4(rotationAxis, -rotationAngle);
        const float speed = speedGenerator->Generate();
        // The matrix holds no translation, so the w of 1 adds nothing to the direction.
        state.velocity = speed * glm::vec3(rotationMatrix * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
        const glm::vec3 p = spawnShape ? spawnShape->GetPoint() : glm::vec3(0.0f);
        instance.position = glm::vec3(modelMatrix * glm::vec4(p, 1.0f));
    } else {
        instance.rotation = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
        const float speed = speedGenerator->Generate();
        state.velocity = glm::vec3(0.0f, 0.0f, speed);
        instance.position = spawnShape ? spawnShape->GetPoint() : glm::vec3(0.0f);
    }
    state.age = 0.0f;
    state.lifetime = lifetime;
    const float s = sizeGenerator->Generate();
    instance.scale = glm::vec3(s);
    instance.alive = 1;
    ++aliveCount;
}

void ParticleSystem::Update(float frameTimeMs)
{
    if (!enabled)
        return;
    const float dt = frameTimeMs / 1000.0f;

    spawnTimer += dt;
    // Time gathers until it is worth a whole particle: at 50 per second and 16 ms frames the first
    // frame gives 0.8, so none, and the second 1.6, so one.
    int32_t n = static_cast<int32_t>(spawnTimer * emissionRate);
    // A full pool makes n 0 and leaves the timer running, so slots that come free can be refilled
    // promptly.
    n = std::min(n, capacity - aliveCount);
    // Without both generators a particle would have no size or speed to take.
    if (n > 0 && sizeGenerator && speedGenerator) {
        // The fraction of a particle left over is dropped, not carried.
        spawnTimer = 0.0f;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t slot = FindFreeSlot();
            // The count can promise a slot the search does not offer, namely the one it started
            // from.
            if (slot < 0)
                break;
            Spawn(slot);
        }
    }

    // Particles spawned above are included, so they have already aged and moved by one step when
    // first uploaded.
    for (int32_t i = 0; i < capacity; ++i) {
        if (instances[i].alive != 1)
            continue;
        ParticleState& state = particles[i];
        state.age += dt;
        if (state.age > state.lifetime) {
            // Clearing the flag is enough to free the slot; Spawn overwrites the rest.
            instances[i].alive = 0;
            --aliveCount;
        } else {
            instances[i].position += dt * state.velocity;
        }
    }

    Upload();
}

void ParticleSystem::Upload()
{
    if (instanceBuffer == 0)
        return;
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance));
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, instanceBuffer);
    // Fresh storage each frame, so the driver need not wait for last frame's draw.
    glBufferData(GL_SHADER_STORAGE_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, bytes, instances.data());
}

void ParticleSystem::Render(MatrixStack& stack, const Camera& camera, bool sparse)
{
    if (program)
        program->Use();
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kInstanceBinding, instanceBuffer);
    if (texture)
        texture->Bind(0);
    CurrentGLState().Apply(DrawState::Blended());

    stack.Push();
    // World-space positions already include the emitter's transform, so applying it again would
    // move them twice.
    if (simulationSpace == 0) {
        stack.Translate(position);
        stack.Rotate(rotationAxis, rotationAngle);
        stack.Scale(scale);
    }
    if (program) {
        program->SetUniform("matrices.projMatrix", camera.perspective);
        program->SetUniform("matrices.modelViewMatrix", stack.Top());
        program->SetUniform("firstInstance", 0);
        program->SetUniform("instanceStride", sparse ? 2 : 1);
        program->SetUniform("streakWidth", sparse ? 2.0f : 1.0f);
    }
    // Rounding up keeps the last slot of an odd pool: 5 slots at a stride of 2 need 3 instances,
    // for slots 0, 2 and 4.
    if (mesh)
        mesh->DrawInstanced(sparse ? (capacity + 1) / 2 : capacity);
    stack.Pop();
}
