#pragma once
// A fixed pool of particle slots: each frame new particles are spawned at random
// points of the spawn shape, live ones age and move in straight lines, and the
// whole instance list is uploaded to a shader storage buffer; Render then draws
// every slot in one instanced call and the particle program hides the dead ones.
// The rain is the one system of the game; the player's car moves its emitter.
//
// The simulation needs no GL: without a current context at construction the
// system has no buffer (instanceBuffer 0) and Update skips the upload.
#include "render/CTexture.h"
#include "render/Mesh.h"
#include "scenery/FloatGenerator.h"
#include "scenery/ParticleInstance.h"
#include "scenery/ParticleSpawnShape.h"
#include "scenery/ParticleSystemSettings.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class MatrixStack;
class ShaderProgram;

class ParticleSystem {
public:
    ParticleSystem(const ParticleSystemSettings& settings, ShaderProgram* program);
    ~ParticleSystem(); // deletes the instance buffer
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // frameTimeMs: the duration of the last frame in milliseconds.
    void Update(float frameTimeMs);
    // Blends over what is drawn; leaves the stack as it was. `sparse` draws
    // every other particle alone, twice as wide across: about the same amount
    // of rain on the screen for half the triangles.
    void Render(MatrixStack& stack, const Camera& camera, bool sparse = false);
    // Call after writing `position`.
    void UpdateModelMatrix();

    int32_t lastUsed = 0;
    int32_t capacity = 0;
    std::vector<ParticleState> particles;
    std::vector<ParticleInstance> instances;
    bool enabled = false;
    int32_t aliveCount = 0;
    float spawnTimer = 0.0f; // seconds gathered since the last spawn batch
    float emissionRate = 0.0f;
    glm::vec3 position{0.0f};
    float lifetime = 0.0f;
    glm::vec3 rotationAxis{0.0f, 0.0f, 1.0f};
    float rotationAngle = 0.0f;
    std::unique_ptr<FloatGenerator> sizeGenerator;  // null for an unknown kind
    std::unique_ptr<FloatGenerator> speedGenerator; // null for an unknown kind
    glm::vec3 scale{1.0f};
    ShaderProgram* program = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<CTexture> texture;
    GLuint instanceBuffer = 0;
    int32_t simulationSpace = 1;
    glm::mat4 modelMatrix{1.0f};
    glm::mat4 rotationMatrix{1.0f};
    std::shared_ptr<ParticleSpawnShape> spawnShape;

private:
    // The next free slot after lastUsed, which becomes lastUsed; -1 when the
    // search came back round without finding one.
    int32_t FindFreeSlot();
    void Spawn(int32_t slot);
    void Upload();
};
